#include "engine/ui/html/ListSettings.h"

#include "engine/base/Logger.h"
#include "engine/ui/html/StyleNumbers.h"
#include "engine/ui/html/TagType.h"
#include "engine/ui/html/Word.h"

#include <string>

namespace F2::html {

namespace {

constexpr Keyword kStyles[] = {
    {"default", ListStyle::Default}, {"none", ListStyle::None},       {"disc", ListStyle::Disc},
    {"square", ListStyle::Square},   {"decimal", ListStyle::Decimal}, {"inherit", ListStyle::Inherit},
};

} // namespace

void ListSettings::parse(std::string_view text) {
    m_declared = findKeyword(kStyles, text).value_or(ListStyle::Default);
}

void ListSettings::resolve(std::int32_t parentValue, std::int32_t parentTagType) {
    std::int32_t value = ListStyle::Default;
    if (m_declared != ListStyle::Default)
        value = m_declared == ListStyle::Inherit ? parentValue : m_declared;
    else if (parentTagType == TagType::Ul || parentTagType == TagType::Ol)
        value = parentValue;
    // The first resolution sets the marker's style too: a "default" item outside a list shows a bullet.
    if (value == m_value && m_resolved)
        return;
    m_value = value;
    switch (value) {
    case ListStyle::Default:
    case ListStyle::Disc:
    case ListStyle::None:
    case ListStyle::Square:
    case ListStyle::Decimal:
        break;
    default:
        getLogger().error("Unhandled list style type: {}", value);
        return;
    }
    m_resolved = true;
    m_markerStyle = value;
    m_marker.reset();
}

const std::shared_ptr<Word>& ListSettings::marker() const {
    if (m_marker)
        return m_marker;
    std::string text;
    switch (m_markerStyle) {
    case ListStyle::Default:
    case ListStyle::Disc:
        text = "\u2022 ";
        break;
    case ListStyle::Square:
        text = "\u25AA ";
        break;
    case ListStyle::Decimal:
        text = std::to_string(m_ordinal) + ". ";
        break;
    default:
        break;
    }
    m_marker = makeWord(text);
    return m_marker;
}

} // namespace F2::html
