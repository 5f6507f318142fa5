#include "engine/ui/rich/UIGridColorPicker.h"

#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/images/AtlasManager.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/element/AttributeRegistry.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/layout/ElementClassRegistry.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace F2 {

namespace {

constexpr float kTiny = 0x1p-22f;
constexpr int kCursorArrow = 0;
constexpr int kCursorPointer = 3;

UIGridColorPicker* pickerOf(UIElement* element) {
    return static_cast<UIGridColorPicker*>(element);
}

float number(std::string_view text) {
    return stringToFloat(std::string(text).c_str());
}

std::string colorText(Color c) {
    return "#" + colorToHexRGBA(c.r, c.g, c.b, c.a);
}

bool isOne(float value) {
    return std::fabs(value - 1.0f) < kTiny;
}

// A pen text that does not read as a pen leaves the pen as it was.
template <renderer::canvas::Pen UIGridColorPicker::*Member>
void registerPen(AttributeRegistry& table, const char* name) {
    table.registerAttribute(
        name,
        [](UIElement* e, std::string_view v) {
            if (auto pen = renderer::canvas::Pen::fromCss(v.data(), v.size()))
                pickerOf(e)->*Member = *pen;
            UIElement::invalidateDrawing();
            return true;
        },
        [](UIElement*) { return std::string(); });
}

template <float UIGridColorPicker::*Member> void registerFloat(AttributeRegistry& table, const char* name) {
    table.registerAttribute(
        name,
        [](UIElement* e, std::string_view v) {
            UIElement::setDrawnValue(pickerOf(e)->*Member, number(v));
            return true;
        },
        [](UIElement* e) { return fmt::format("{}", pickerOf(e)->*Member); });
}

void registerAttributes(AttributeRegistry& table) {
    using E = UIElement*;
    using V = std::string_view;
    table.registerAttribute(
        "rows", [](E e, V v) { return pickerOf(e)->setRows(stringToUInt(std::string(v).c_str())), true; },
        [](E e) { return fmt::format("{}", pickerOf(e)->rows()); });
    table.registerAttribute(
        "cols", [](E e, V v) { return pickerOf(e)->setCols(stringToUInt(std::string(v).c_str())), true; },
        [](E e) { return fmt::format("{}", pickerOf(e)->cols()); });
    table.registerAttribute(
        "padding",
        [](E e, V v) {
            const std::size_t comma = v.find(',');
            UIGridColorPicker* picker = pickerOf(e);
            if (comma == std::string_view::npos || comma + 1 == v.size()) {
                picker->gapX = picker->gapY = number(v.substr(0, comma));
            } else {
                picker->gapX = number(v.substr(0, comma));
                picker->gapY = number(v.substr(comma + 1));
            }
            UIElement::invalidateDrawing();
            return true;
        },
        [](E e) { return fmt::format("{},{}", pickerOf(e)->gapX, pickerOf(e)->gapY); });
    registerFloat<&UIGridColorPicker::rounding>(table, "rounding");
    registerFloat<&UIGridColorPicker::selectedScale>(table, "selected_scale");
    registerFloat<&UIGridColorPicker::hoveredScale>(table, "hovered_scale");
    registerPen<&UIGridColorPicker::hoveredPen>(table, "hovered_pen");
    registerPen<&UIGridColorPicker::selectedPen>(table, "selected_pen");
    registerPen<&UIGridColorPicker::normalPen>(table, "normal_pen");
    registerPen<&UIGridColorPicker::selectedOutline>(table, "selected_outline");
    registerPen<&UIGridColorPicker::hoveredOutline>(table, "hovered_outline");
    table.registerAttribute(
        "selected_sprite",
        [](E e, V v) {
            UIGridColorPicker* picker = pickerOf(e);
            picker->selectedSpriteName = std::string(v);
            renderer::AtlasManager* atlas = renderer::AtlasManager::current();
            picker->selectedSprite = atlas ? atlas->getImage(picker->selectedSpriteName) : nullptr;
            UIElement::invalidateDrawing();
            return true;
        },
        [](E e) { return pickerOf(e)->selectedSpriteName; });
    table.registerAttribute(
        "default_color",
        [](E e, V v) {
            pickerOf(e)->defaultColor = parseColorString(v);
            UIElement::invalidateDrawing();
            return true;
        },
        [](E e) { return colorText(pickerOf(e)->defaultColor); });
    table.registerAttribute(
        "value", [](E e, V v) { return pickerOf(e)->setPaletteValue(number(v)), true; },
        [](E) { return std::string(); });
    table.registerAttribute(
        "colors",
        [](E e, V v) {
            std::vector<Color> colors;
            for (const std::string& piece : splitStringByChar(std::string(v), ','))
                colors.push_back(parseColorString(piece));
            pickerOf(e)->setColors(std::move(colors));
            return true;
        },
        [](E e) {
            std::string text;
            for (const Color& c : pickerOf(e)->colors())
                text += (text.empty() ? "" : ",") + colorText(c);
            return text;
        });
    table.fallbackSetter = &AttributeRegistry::setOnElement;
    table.fallbackGetter = &AttributeRegistry::getFromElement;
}

} // namespace

UIGridColorPicker::UIGridColorPicker() {
    registerTrackedDrawing<UIGridColorPicker>();
}

UIGridColorPicker::~UIGridColorPicker() = default;

void UIGridColorPicker::registerClass() {
    static const bool done = [] {
        ElementClassInfo& record = registerElementClass<UIGridColorPicker>("gridcolorpicker");
        record.base = &elementClassInfo<UIElement>();
        record.attributes = &attributeTable();
        return true;
    }();
    (void)done;
}

AttributeRegistry& UIGridColorPicker::attributeTable() {
    static AttributeRegistry* table = [] {
        auto* created = new AttributeRegistry();
        registerAttributes(*created);
        return created;
    }();
    return *table;
}

bool UIGridColorPicker::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UIGridColorPicker::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UIGridColorPicker*>(this));
}

UIElement* UIGridColorPicker::clone() {
    auto* copy = new UIGridColorPicker();
    copy->copyPropertiesFrom(*this);
    return copy;
}

std::int64_t UIGridColorPicker::nowNs() {
    return UIEnvironment::current().elapsedMs() * 1'000'000;
}

void UIGridColorPicker::setRows(std::uint32_t rows) {
    m_rows = rows;
    m_scales.clear();
    invalidateDrawing();
}

void UIGridColorPicker::setCols(std::uint32_t cols) {
    m_cols = cols;
    m_scales.clear();
    invalidateDrawing();
}

bool UIGridColorPicker::validCell(int row, int col) const {
    return row >= 0 && col >= 0 && static_cast<std::uint32_t>(row) < m_rows &&
           static_cast<std::uint32_t>(col) < m_cols;
}

Color UIGridColorPicker::colorOf(std::uint32_t cell) const {
    return cell < m_colors.size() ? m_colors[cell] : defaultColor;
}

float UIGridColorPicker::scaleOf(int row, int col) const {
    if (!validCell(row, col))
        return 1.0f;
    const auto cell = static_cast<std::size_t>(row) * m_cols + static_cast<std::size_t>(col);
    return cell < m_scales.size() ? m_scales[cell] : 1.0f;
}

void UIGridColorPicker::setColors(std::vector<Color> colors) {
    const bool selected = validCell(m_selectedRow, m_selectedCol);
    const auto cell = selected ? static_cast<std::uint32_t>(m_selectedRow) * m_cols +
                                     static_cast<std::uint32_t>(m_selectedCol)
                               : 0u;
    const Color before = selected ? colorOf(cell) : defaultColor;
    m_colors = std::move(colors);
    invalidateDrawing();
    const Color after = selected ? colorOf(cell) : defaultColor;
    if (after != before)
        colorSelected.emit(after);
}

void UIGridColorPicker::setPaletteValue(float v) {
    if (m_rows == 0 || m_cols == 0)
        return;
    std::vector<Color> colors;
    colors.reserve(static_cast<std::size_t>(m_rows) * m_cols);
    auto byte = [](float c) { return static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (std::uint32_t i = 0; i < m_rows; ++i) {
        const float s = m_rows < 2 ? 1.0f : static_cast<float>(i) / static_cast<float>(m_rows - 1);
        for (std::uint32_t j = 0; j < m_cols; ++j) {
            const float h = m_cols < 2 ? 6.0f : static_cast<float>(j) / static_cast<float>(m_cols - 1) * 6.0f;
            const float base[3] = {std::clamp(std::fabs(h - 3.0f) - 1.0f, 0.0f, 1.0f),
                                   std::clamp(2.0f - std::fabs(h - 2.0f), 0.0f, 1.0f),
                                   std::clamp(2.0f - std::fabs(h - 4.0f), 0.0f, 1.0f)};
            auto channel = [&](float c) { return byte(((c - 1.0f) * s + 1.0f) * v); };
            colors.push_back({channel(base[0]), channel(base[1]), channel(base[2]), 255});
        }
    }
    m_colors = std::move(colors);
    invalidateDrawing();
}

void UIGridColorPicker::fillScales() {
    if (m_scales.empty())
        m_scales.assign(static_cast<std::size_t>(m_rows) * m_cols, 1.0f);
}

void UIGridColorPicker::animate(std::uint32_t cell, float to) {
    if (isOne(selectedScale) && isOne(hoveredScale))
        return;
    if (cell >= m_scales.size())
        return;
    const float from = m_scales[cell];
    const std::int64_t now = nowNs();
    std::int64_t start = now;
    if (animDuration > 0) {
        const float g = isOne(selectedScale) ? hoveredScale : selectedScale;
        const double seconds = static_cast<double>(animDuration) / 1e9;
        const double full = std::fabs(g - 1.0f);
        const double t = full > 0.0 ? std::fabs(from - to) / (full / seconds) : 0.0;
        start = now + static_cast<std::int64_t>(t * 1e9) - animDuration;
    }
    for (Animation& animation : m_animations) {
        if (animation.cell == cell) {
            animation = {start, cell, from, to};
            invalidateDrawing();
            return;
        }
    }
    m_animations.push_back({start, cell, from, to});
    invalidateDrawing();
}

void UIGridColorPicker::setSelected(int row, int col) {
    if (row == m_selectedRow && col == m_selectedCol)
        return;
    fillScales();
    if (validCell(row, col))
        animate(static_cast<std::uint32_t>(row) * m_cols + static_cast<std::uint32_t>(col), selectedScale);
    if (validCell(m_selectedRow, m_selectedCol)) {
        const bool hovered = m_selectedRow == m_hoveredRow && m_selectedCol == m_hoveredCol;
        animate(static_cast<std::uint32_t>(m_selectedRow) * m_cols +
                    static_cast<std::uint32_t>(m_selectedCol),
                hovered ? hoveredScale : 1.0f);
    }
    m_selectedRow = row;
    m_selectedCol = col;
    invalidateDrawing();
}

void UIGridColorPicker::setHovered(int row, int col) {
    if (row == m_hoveredRow && col == m_hoveredCol)
        return;
    fillScales();
    const bool newIsSelected = row == m_selectedRow && col == m_selectedCol;
    if (validCell(row, col) && !newIsSelected)
        animate(static_cast<std::uint32_t>(row) * m_cols + static_cast<std::uint32_t>(col), hoveredScale);
    const bool oldIsSelected = m_hoveredRow == m_selectedRow && m_hoveredCol == m_selectedCol;
    if (validCell(m_hoveredRow, m_hoveredCol) && !oldIsSelected)
        animate(static_cast<std::uint32_t>(m_hoveredRow) * m_cols + static_cast<std::uint32_t>(m_hoveredCol),
                1.0f);
    m_hoveredRow = row;
    m_hoveredCol = col;
    invalidateDrawing();
}

void UIGridColorPicker::onUpdate() {
    if (m_animations.empty())
        return;
    const std::int64_t now = nowNs();
    for (Animation& animation : m_animations) {
        if (animation.cell >= m_scales.size())
            continue;
        float& scale = m_scales[animation.cell];
        if (animDuration <= 0 || animation.start + animDuration <= now) {
            scale = animation.to;
        } else {
            const double u =
                std::max(0.0, static_cast<double>(now - animation.start) / static_cast<double>(animDuration));
            const double eased = std::sqrt(1.0 - (u - 1.0) * (u - 1.0));
            scale = animation.from + (animation.to - animation.from) * static_cast<float>(eased);
        }
    }
    std::erase_if(m_animations, [&](const Animation& animation) {
        return animDuration <= 0 || animation.start + animDuration <= now;
    });
    invalidateDrawing();
}

void UIGridColorPicker::finishAnimations() {
    for (const Animation& animation : m_animations) {
        if (animation.cell < m_scales.size())
            m_scales[animation.cell] = animation.to;
    }
    m_animations.clear();
    invalidateDrawing();
}

bool UIGridColorPicker::selectCell(int row, int col) {
    if (!validCell(row, col))
        return false;
    setSelected(row, col);
    finishAnimations();
    return true;
}

bool UIGridColorPicker::selectColor(Color color) {
    if (m_rows == 0 || m_cols == 0)
        return false;
    const Color opaque{color.r, color.g, color.b, 255};
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        if (m_colors[i] == opaque)
            return selectCell(static_cast<int>(i / m_cols), static_cast<int>(i % m_cols));
    }
    return false;
}

void UIGridColorPicker::clearSelection(bool animated) {
    setSelected(-1, -1);
    if (!animated)
        finishAnimations();
}

std::pair<int, int> UIGridColorPicker::hitTest(float x, float y) {
    const float w = getWidth();
    const float h = getHeight();
    if (m_rows == 0 || m_cols == 0 || x < 0.0f || y < 0.0f || x > w || y > h)
        return {-1, -1};
    const float cw = w / static_cast<float>(m_cols);
    const float ch = h / static_cast<float>(m_rows);
    const int col = std::clamp(static_cast<int>(std::floor(x / cw)), 0, static_cast<int>(m_cols) - 1);
    const int row = std::clamp(static_cast<int>(std::floor(y / ch)), 0, static_cast<int>(m_rows) - 1);
    const float k = scaleOf(row, col);
    const float dx = (k - 1.0f) * (cw - gapX);
    const float dy = (k - 1.0f) * (ch - gapY);
    const float left = static_cast<float>(col) * cw;
    const float top = static_cast<float>(row) * ch;
    const bool inX = left + gapX / 2.0f - dx <= x && x <= left + cw - gapX / 2.0f;
    const bool inY = top + gapY / 2.0f - dy <= y && y <= top + ch - gapY / 2.0f;
    return inX && inY ? std::make_pair(row, col) : std::make_pair(-1, -1);
}

bool UIGridColorPicker::pick(float x, float y) {
    const auto [row, col] = hitTest(x, y);
    if (row < 0)
        return false;
    setSelected(row, col);
    colorSelected.emit(colorOf(static_cast<std::uint32_t>(row) * m_cols + static_cast<std::uint32_t>(col)));
    return true;
}

void UIGridColorPicker::onClick(float x, float y) {
    UIElement::onClick(x, y);
    pick(x, y);
}

void UIGridColorPicker::hover(float x, float y) {
    const auto [row, col] = hitTest(x, y);
    setHovered(row, col);
    UIEnvironment::current().setCursorId(row < 0 ? kCursorArrow : kCursorPointer);
}

void UIGridColorPicker::onPointerLeave() {
    setHovered(-1, -1);
    UIEnvironment::current().setCursorId(kCursorArrow);
}

void UIGridColorPicker::onDeactivated() {
    finishAnimations();
    m_scales.clear();
}

renderer::canvas::RectF UIGridColorPicker::cellRect(int row, int col, float scale) {
    const float w0 = (getWidth() - static_cast<float>(m_cols) * gapX) / static_cast<float>(m_cols);
    const float h0 = (getHeight() - static_cast<float>(m_rows) * gapY) / static_cast<float>(m_rows);
    const float cx = (w0 + gapX) * (static_cast<float>(col) + 0.5f);
    const float cy = (h0 + gapY) * (static_cast<float>(row) + 0.5f);
    const float hw = w0 * scale / 2.0f;
    const float hh = h0 * scale / 2.0f;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

void UIGridColorPicker::drawSwatch(renderer::Canvas& canvas, const Swatch& swatch,
                                   const renderer::canvas::Pen& pen) {
    auto outline = [&](const renderer::canvas::Pen& a, const renderer::canvas::Pen& b) {
        const float e = (a.width + b.width) / 2.0f;
        canvas.setPen(b);
        canvas.setBrush(renderer::canvas::Brush::solid(a.color));
        const renderer::canvas::RectF& r = swatch.rect;
        canvas.drawRoundRect({r.left - e, r.top - e, r.right + e, r.bottom + e}, rounding, rounding);
    };
    if (swatch.selected && selectedOutline.style != renderer::canvas::Pen::NoStroke)
        outline(selectedPen, selectedOutline);
    else if (swatch.hovered && hoveredOutline.style != renderer::canvas::Pen::NoStroke)
        outline(hoveredPen, hoveredOutline);
    canvas.setPen(pen);
    canvas.setBrush(renderer::canvas::Brush::solid(swatch.color.packed()));
    canvas.drawRoundRect(swatch.rect, rounding, rounding);
}

void UIGridColorPicker::drawContent(renderer::Canvas& canvas) {
    UIElement::drawContent(canvas);
    if (m_rows == 0 || m_cols == 0)
        return;
    fillScales();
    canvas.beginPath();
    canvas.pushState();
    for (std::uint32_t i = 0; i < m_rows; ++i) {
        for (std::uint32_t j = 0; j < m_cols; ++j) {
            const auto row = static_cast<int>(i);
            const auto col = static_cast<int>(j);
            const float k = m_scales[static_cast<std::size_t>(i) * m_cols + j];
            const Swatch swatch{k, cellRect(row, col, k), colorOf(i * m_cols + j),
                                row == m_selectedRow && col == m_selectedCol,
                                row == m_hoveredRow && col == m_hoveredCol};
            if (!isOne(k)) {
                m_deferred.push_back(swatch);
                continue;
            }
            drawSwatch(canvas, swatch,
                       swatch.selected  ? selectedPen
                       : swatch.hovered ? hoveredPen
                                        : normalPen);
        }
    }
    std::stable_sort(m_deferred.begin(), m_deferred.end(),
                     [](const Swatch& a, const Swatch& b) { return a.scale < b.scale; });
    for (const Swatch& swatch : m_deferred)
        drawSwatch(canvas, swatch, swatch.selected ? selectedPen : normalPen);
    m_deferred.clear();
    canvas.popState();
    canvas.endPath();
    if (selectedSprite && validCell(m_selectedRow, m_selectedCol))
        canvas.drawSprite(*selectedSprite,
                          cellRect(m_selectedRow, m_selectedCol, scaleOf(m_selectedRow, m_selectedCol)));
}

} // namespace F2
