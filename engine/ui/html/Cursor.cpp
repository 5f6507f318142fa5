#include "engine/ui/html/Cursor.h"

#include "engine/base/Logger.h"
#include "engine/platform/ICursor.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/html/StyleNumbers.h"

#include <optional>

namespace F2::html {

namespace {

using AppCursor = platform::CursorKind;

constexpr Keyword kKinds[] = {
    {"auto", html::CursorKind::Auto},
    {"default", html::CursorKind::Default},
    {"pointer", html::CursorKind::Pointer},
    {"grab", html::CursorKind::Grab},
    {"grabbing", html::CursorKind::Grabbing},
    {"col-resize", html::CursorKind::ColResize},
    {"row-resize", html::CursorKind::RowResize},
    {"all-scroll", html::CursorKind::AllScroll},
    {"inherit", html::CursorKind::Inherit},
};

// The application cursor of a CSS kind that shows one.
std::optional<AppCursor> applicationCursor(std::int32_t kind) {
    switch (kind) {
    case html::CursorKind::Default:
        return AppCursor::Arrow;
    case html::CursorKind::Pointer:
        return AppCursor::Hand;
    case html::CursorKind::Grab:
        return AppCursor::Grab;
    case html::CursorKind::Grabbing:
        return AppCursor::Grabbing;
    case html::CursorKind::ColResize:
        return AppCursor::ResizeHorizontal;
    case html::CursorKind::RowResize:
        return AppCursor::ResizeVertical;
    case html::CursorKind::AllScroll:
        return AppCursor::Move;
    default:
        return std::nullopt;
    }
}

std::int32_t& lastApplied() {
    static std::int32_t cursor = static_cast<std::int32_t>(AppCursor::Arrow);
    return cursor;
}

void show(std::int32_t applicationCursor) {
    lastApplied() = applicationCursor;
    UIEnvironment::current().setCursorId(applicationCursor);
}

} // namespace

void Cursor::parse(std::string_view text) {
    parseKeyword(kKinds, text);
}

void Cursor::apply() const {
    if (m_value == html::CursorKind::Auto)
        return;
    if (const auto cursor = applicationCursor(m_value)) {
        show(static_cast<std::int32_t>(*cursor));
        return;
    }
    getLogger().error("Unknown system cursor: {}", m_value);
    show(static_cast<std::int32_t>(AppCursor::Arrow));
}

void resetCursor() {
    show(static_cast<std::int32_t>(AppCursor::Arrow));
}

void reapplyCursor() {
    UIEnvironment::current().setCursorId(lastApplied());
}

std::int32_t lastAppliedCursor() {
    return lastApplied();
}

} // namespace F2::html
