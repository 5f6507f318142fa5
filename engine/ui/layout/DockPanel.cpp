#include "engine/ui/layout/DockPanel.h"

#include "engine/base/Logger.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/layout/ElementClassRegistry.h"
#include "engine/ui/layout/ThemeColor.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace F2 {

namespace {

constexpr float kTolerance = 2.3841858e-7f;
constexpr float kThird = 33.333332f;
constexpr float kSixth = 16.666668f;
constexpr float kNinth = 11.111111f;

using RectF = renderer::canvas::RectF;

DockPanel* dockOf(UIElement* element) {
    return static_cast<DockPanel*>(element);
}

std::string colorText(Color c) {
    return "#" + colorToHexRGBA(c.r, c.g, c.b, c.a);
}

std::vector<float> repeated(float value, int count) {
    return std::vector<float>(static_cast<std::size_t>(count), value);
}

// Each part one cell, 0 to count - 1.
std::vector<std::vector<std::int32_t>> eachCell(int count) {
    std::vector<std::vector<std::int32_t>> parts;
    for (int i = 0; i < count; ++i)
        parts.push_back({i});
    return parts;
}

std::vector<std::pair<std::string, DockScheme>> schemeTable() {
    using Parts = std::vector<std::vector<std::int32_t>>;
    const std::vector<float> half{50, 50};
    const std::vector<float> thirds = repeated(kThird, 3);
    const std::vector<float> quarters = repeated(25, 4);
    const std::vector<float> mixed{kThird, kSixth, kSixth, kThird};
    std::vector<std::pair<std::string, DockScheme>> table = {
        {"1_1", {{100}, {100}, Parts{{0}}}},
        {"2_1", {half, {100}, Parts{{0}, {1}}}},
        {"2_2", {{100}, half, Parts{{0}, {1}}}},
        {"3_1", {half, half, Parts{{0, 1}, {2}, {3}}}},
        {"3_2", {half, half, Parts{{0}, {1}, {2, 3}}}},
        {"3_3", {half, half, Parts{{0}, {1, 3}, {2}}}},
        {"3_4", {half, half, Parts{{0, 2}, {1}, {3}}}},
        {"3_5", {{100}, thirds, eachCell(3)}},
        {"3_6", {thirds, {100}, eachCell(3)}},
        {"4_1", {half, half, eachCell(4)}},
        {"4_2", {half, thirds, Parts{{0}, {1}, {2}, {3, 5}}}},
        {"4_3", {half, thirds, Parts{{0, 2}, {3}, {4}, {5}}}},
        {"4_4", {thirds, half, Parts{{0, 4}, {1}, {3}, {5}}}},
        {"4_5", {thirds, half, Parts{{0}, {2}, {4}, {1, 5}}}},
        {"5_1", {{60, 40}, mixed, Parts{{0, 1}, {2, 3}, {4}, {5, 6}, {7}}}},
        {"5_2", {{40, 60}, mixed, Parts{{0}, {1, 2}, {3}, {4, 5}, {6, 7}}}},
        {"5_5", {{60, 40}, quarters, Parts{{0, 3}, {4}, {5}, {6}, {7}}}},
        {"5_6", {{40, 60}, quarters, Parts{{0}, {1}, {2}, {3}, {4, 7}}}},
        {"5_7", {quarters, {65, 35}, Parts{{0, 6}, {1}, {3}, {5}, {7}}}},
        {"5_8", {quarters, {35, 65}, Parts{{0}, {2}, {4}, {6}, {1, 7}}}},
        {"6_1", {thirds, half, eachCell(6)}},
        {"6_4", {quarters, {60, 40}, Parts{{0, 2}, {4, 6}, {1}, {3}, {5}, {7}}}},
        {"6_5", {quarters, {40, 60}, Parts{{0}, {2}, {4}, {6}, {1, 3}, {5, 7}}}},
        {"6_6", {thirds, thirds, Parts{{0, 4}, {2}, {5}, {6}, {7}, {8}}}},
        {"6_7", {half, thirds, eachCell(6)}},
        {"7_1",
         {{60, 40}, {25, 8, 17, 17, 8, 25}, Parts{{0, 1}, {2, 3}, {4, 5}, {6}, {7, 8}, {9, 10}, {11}}}},
        {"8_1", {half, quarters, eachCell(8)}},
        {"9_1", {thirds, thirds, eachCell(9)}},
    };
    Parts ten = eachCell(9);
    ten.push_back({9, 17});
    table.push_back({"10_1", {repeated(kNinth, 9), half, ten}});
    Parts eleven = eachCell(10);
    eleven.push_back({10, 19});
    table.push_back({"11_1", {repeated(10, 10), half, eleven}});
    return table;
}

void fillAttributeTable(AttributeRegistry& table) {
    using E = UIElement*;
    using V = std::string_view;
    table.registerAttribute(
        "borderWidth",
        [](E e, V v) { return dockOf(e)->setBorderWidth(stringToFloat(std::string(v).c_str())), true; },
        [](E e) { return fmt::format("{}", dockOf(e)->borderWidth()); });
    table.registerAttribute(
        "borderColor", [](E e, V v) { return dockOf(e)->setBorderColor(parseCssColor(v)), true; },
        [](E e) { return colorText(dockOf(e)->borderColor()); });
    table.registerAttribute(
        "dragAreaColor", [](E e, V v) { return dockOf(e)->setDragAreaColor(parseCssColor(v)), true; },
        [](E e) { return colorText(dockOf(e)->dragAreaColor()); });
    table.fallbackSetter = &UIControl::setAttributeFallback;
    table.fallbackGetter = &UIControl::getAttributeFallback;
}

const bool g_registered = (DockPanel::registerClass(), true);

} // namespace

// --- Construction and registration
// -----------------------------------------------------------------------------------

DockPanel::DockPanel() {
    m_kind = kKind;
    registerTrackedDrawing<DockPanel>();
    m_schemes = builtInSchemes();
    m_fadeStart = UIEnvironment::current().elapsedMs();
}

DockPanel::~DockPanel() = default;

const std::unordered_map<std::string, DockScheme>& DockPanel::builtInSchemes() {
    static const auto* schemes = [] {
        auto* made = new std::unordered_map<std::string, DockScheme>();
        for (const auto& [name, scheme] : schemeTable())
            made->emplace("default_" + name, scheme);
        return made;
    }();
    return *schemes;
}

AttributeRegistry& DockPanel::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        fillAttributeTable(*created);
        return created;
    }();
    return *table;
}

void DockPanel::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerElementClass<DockPanel>("dockpanel");
        record.base = &elementClassInfo<UIControl>();
        record.attributes = &attributeTable();
        return true;
    }();
    (void)done;
    (void)g_registered;
}

bool DockPanel::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string DockPanel::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<DockPanel*>(this));
}

UIElement* DockPanel::clone() {
    getLogger().error("DockPanel::clone() is not implemented");
    return nullptr;
}

// --- Schemes and settings
// -----------------------------------------------------------------------------------------

void DockPanel::setSchemeName(const std::string& name) {
    if (name == m_schemeName)
        return;
    m_schemeName = name;
    m_scheme = DockScheme();
}

void DockPanel::setScheme(const std::string& name, const DockScheme& scheme) {
    m_schemeName = name;
    m_scheme = scheme;
}

void DockPanel::setAnimations(bool enabled, std::int64_t moveMs, std::int64_t fadeMs) {
    m_animationsEnabled = enabled;
    m_moveDurationMs = static_cast<float>(moveMs);
    m_fadeDurationMs = static_cast<float>(fadeMs);
}

void DockPanel::setHandle(float insetLeft, float insetTop, float insetRight, float height) {
    m_handleInsetLeft = insetLeft;
    m_handleInsetTop = insetTop;
    m_handleInsetRight = insetRight;
    m_handleHeight = height;
}

void DockPanel::refreshLayout() {
    requestLayout(true, true);
}

// --- Part rectangles and the arrangement
// -----------------------------------------------------------------------------

void DockPanel::computePartRects(const DockScheme& scheme, bool buildDragAreas, std::vector<RectF>& out) {
    const float W = getWidth();
    const float H = getHeight();
    const float bw = W > 0.0f ? m_borderWidth * 100.0f / W : 0.0f;
    const float bh = H > 0.0f ? m_borderWidth * 100.0f / H : 0.0f;
    const std::size_t columns = scheme.columnWidths.size();

    std::vector<RectF> cells;
    float top = 0.0f;
    for (float rowHeight : scheme.rowHeights) {
        const float bottom = top + rowHeight;
        float left = 0.0f;
        for (float columnWidth : scheme.columnWidths) {
            const float right = left + columnWidth;
            // Edges on the panel's border stay where they are.
            cells.push_back({left > 0.0f ? left + bw : left, top > 0.0f ? top + bh : top,
                             right < 100.0f ? right - bw : right, bottom < 100.0f ? bottom - bh : bottom});
            left = right;
        }
        top = bottom;
    }

    if (buildDragAreas) {
        m_dragAreas.clear();
        invalidateDrawing();
    }
    for (const auto& part : scheme.parts) {
        if (part.empty())
            continue;
        const std::int32_t firstCell = part[0];
        const std::int32_t lastCell = part.size() >= 2 ? part[1] : firstCell;
        if (firstCell < 0 || lastCell < 0 || static_cast<std::size_t>(firstCell) >= cells.size() ||
            static_cast<std::size_t>(lastCell) >= cells.size())
            continue;
        const RectF& first = cells[static_cast<std::size_t>(firstCell)];
        const RectF& last = cells[static_cast<std::size_t>(lastCell)];
        const float x = W * first.left / 100.0f;
        const float y = H * first.top / 100.0f;
        const float w = W * (last.right - first.left) / 100.0f;
        const float h = H * (last.bottom - first.top) / 100.0f;
        const float b = 2.0f * m_borderWidth;
        if (buildDragAreas) {
            const auto add = [this](std::int32_t id, RectF r) {
                r = r.normalized();
                m_dragAreas.push_back({id, r.left, r.top, r.right, r.bottom});
            };
            const auto lastIndex = static_cast<std::size_t>(lastCell);
            if (last.right < 100.0f)
                add(-static_cast<std::int32_t>(lastIndex % columns + 1),
                    {x + w, std::max(0.0f, y - b), x + w + b, std::min(H, y + h + b)});
            if (last.bottom < 100.0f)
                add(static_cast<std::int32_t>(lastIndex / columns + 1),
                    {std::max(0.0f, x - b), y + h, std::min(W, x + w + b), y + h + b});
        }
        out.push_back(RectF{x, y, x + w, y + h}.normalized());
    }
}

void DockPanel::afterLayout() {
    if (m_dragIndex != -1 || childCount() == 0)
        return;
    if (m_scheme.parts.empty()) {
        auto found = m_schemes.find(m_schemeName);
        if (found == m_schemes.end())
            found = m_schemes.find(fmt::format("default_{}_1", childCount()));
        if (found == m_schemes.end()) {
            getLogger().error("DockPanel scheme not found!");
            found = m_schemes.find("default_1_1");
            const std::vector<UIElement*> list = children();
            for (std::size_t i = found->second.parts.size(); i < list.size(); ++i)
                list[i]->removeFromParent();
        }
        m_scheme = found->second;
    }
    if (m_scheme.empty()) {
        getLogger().error("DockPanel scheme is empty!");
        return;
    }
    std::vector<RectF> rects;
    computePartRects(m_scheme, true, rects);
    std::size_t next = 0;
    for (UIElement* child : children()) {
        if (next >= rects.size())
            break;
        if (child->isVisible())
            placePart(child, rects[next++], false);
    }
}

void DockPanel::placePart(UIElement* part, const RectF& rect, bool moved) {
    if (!part)
        return;
    const float width = rect.right - rect.left;
    const float height = rect.bottom - rect.top;
    const auto near = [](float a, float b) { return std::fabs(a - b) <= kTolerance; };
    if (near(part->x(), rect.left) && near(part->y(), rect.top) && near(part->width(), width) &&
        near(part->height(), height)) {
        if (!part->hasAnimationGroup())
            return;
        part->finishAnimations();
    }
    if (m_animationsEnabled) {
        stopElementAnimations(part);
        ResizeAnimation resize(m_moveDurationMs, width, height);
        resize.easing = easeOutCirc;
        resize.onFinish = [self = ref(), placed = part->ref()] {
            auto* panel = static_cast<DockPanel*>(self.get());
            if (panel && placed.get())
                panel->geometryChanged.emit(placed.get());
        };
        animate(resize, part);
        PositionAnimation move(m_moveDurationMs, rect.left, rect.top);
        move.easing = easeOutCirc;
        move.onFinish = [self = ref(), placed = part->ref(), moved] {
            auto* panel = static_cast<DockPanel*>(self.get());
            UIElement* element = placed.get();
            if (!panel || !element)
                return;
            element->requestLayout(true, true);
            panel->geometryChanged.emit(element);
            if (moved)
                panel->partMoved.emit(element);
        };
        animate(move, part);
        return;
    }
    if (part->hasAnimationGroup())
        part->finishAnimations();
    part->setPosition(rect.left, rect.top);
    part->setSize(width, height);
    part->requestLayout(true, true);
    geometryChanged.emit(part);
    if (moved)
        partMoved.emit(part);
}

// --- Drawing
// --------------------------------------------------------------------------------------------------------

Color DockPanel::dragColor() const {
    return m_dragAreaColor.packed() != 0 ? m_dragAreaColor : themeColor("drag_bg_color");
}

void DockPanel::drawContent(renderer::Canvas& canvas) {
    if (m_borderWidth <= 0.0f || m_dragAreas.empty())
        return;
    canvas.beginPath();
    canvas.pushState();
    canvas.setPen(renderer::canvas::Pen::defaultPen(renderer::canvas::Pen::NoStroke));
    canvas.setBrush(renderer::canvas::Brush::solid(m_borderColor.packed()));
    for (const DragArea& area : m_dragAreas)
        canvas.drawRect({area.left, area.top, area.right, area.bottom});
    canvas.popState();
    canvas.endPath();
}

std::pair<int, int> DockPanel::highlightAlphas() {
    const int alpha = dragColor().a;
    float p = 1.0f;
    if (m_fadeDurationMs > 0.0f && m_animationsEnabled) {
        const auto elapsed = static_cast<float>(UIEnvironment::current().elapsedMs() - m_fadeStart);
        p = std::min(elapsed, m_fadeDurationMs) / m_fadeDurationMs;
    }
    const auto scaled = [alpha](float f) {
        return static_cast<int>(static_cast<float>(alpha) * std::clamp(f, 0.0f, 1.0f) + 0.5f);
    };
    int current = m_highlight.isEmpty() ? -1 : scaled(p);
    int previous = -1;
    if (!m_previousHighlight.isEmpty()) {
        const float q = 1.0f - p;
        if (q <= 0.0f)
            m_previousHighlight = RectF{};
        else
            previous = scaled(q);
    }
    return {current, previous};
}

void DockPanel::onUpdate() {
    if (m_highlight.isEmpty() && m_previousHighlight.isEmpty())
        return;
    if (m_animationsEnabled && m_fadeDurationMs > 0.0f &&
        static_cast<float>(UIEnvironment::current().elapsedMs() - m_fadeStart) < m_fadeDurationMs)
        invalidateDrawing();
}

void DockPanel::drawOverlay(renderer::Canvas& canvas) {
    const auto [current, previous] = highlightAlphas();
    const Color c = dragColor();
    const auto fill = [&](const RectF& rect, int alpha) {
        const Color tinted{c.r, c.g, c.b, static_cast<std::uint8_t>(alpha)};
        canvas.beginPath();
        canvas.pushState();
        canvas.setPen(renderer::canvas::Pen::defaultPen(renderer::canvas::Pen::NoStroke));
        canvas.setBrush(renderer::canvas::Brush::solid(tinted.packed()));
        canvas.drawRect(rect);
        canvas.popState();
        canvas.endPath();
    };
    if (current >= 0)
        fill(m_highlight, current);
    if (previous >= 0)
        fill(m_previousHighlight, previous);
}

} // namespace F2
