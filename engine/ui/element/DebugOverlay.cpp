#include "engine/ui/element/DebugOverlay.h"

#include "engine/renderer/MVScreen.h"
#include "engine/renderer/TextLayout.h"
#include "engine/renderer/api/ITexture2D.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/text/UString.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace F2 {

namespace {

constexpr Color kHalo{175, 255, 255, 255};
constexpr Color kText{0, 0, 0, 255};
constexpr Color kOutline{179, 0, 0, 255};
constexpr Color kLabelBackground{255, 255, 0, 204};

void fill(renderer::Canvas& canvas, Color colour, float x, float y, float w, float h) {
    canvas.setBrush(renderer::canvas::Brush::solid(colour.packed()));
    canvas.fillRect({x, y, x + w, y + h});
}

void drawHaloText(renderer::Canvas& canvas, TextLayout& layout, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0)
                continue;
            layout.setPosition(x + dx, y + dy);
            canvas.setBrush(renderer::canvas::Brush::solid(kHalo.packed()));
            canvas.drawTextLayout(layout);
        }
    }
    layout.setPosition(x, y);
    canvas.setBrush(renderer::canvas::Brush::solid(kText.packed()));
    canvas.drawTextLayout(layout);
}

} // namespace

DebugOverlay& DebugOverlay::instance() {
    static DebugOverlay* overlay = new DebugOverlay();
    return *overlay;
}

void DebugOverlay::addLabel(int level, std::string text, float x, float y) {
    m_labels.push_back({level, std::move(text), static_cast<int>(x), static_cast<int>(y)});
}

void DebugOverlay::addArea(int level, std::string name, Color colour, std::string text, float height,
                           float width, float x, float y) {
    m_areas.push_back({level, std::move(name), colour, std::move(text), static_cast<int>(height),
                       static_cast<int>(width), static_cast<int>(x), static_cast<int>(y)});
}

void DebugOverlay::clear() {
    m_labels.clear();
    m_areas.clear();
}

void DebugOverlay::setEnabled(bool on) {
    m_enabled = on;
    m_mouseEventsDisabled = false;
    m_selectedLevel = 0;
}

DebugOverlay::Box DebugOverlay::place(std::vector<Box>& placed, Box box, int screenWidth, int screenHeight,
                                      int below, int above, int extraHeight) {
    box.x = std::max(1, std::min(box.x, screenWidth - box.width - 1));
    box.y = std::max(1, std::min(box.y, screenHeight - box.height - 1));
    auto grown = [extraHeight](Box b) {
        b.height += extraHeight;
        return b;
    };
    bool fits = true;
    for (std::size_t i = 0; i < placed.size();) {
        if (grown(placed[i]).intersects(grown(box))) {
            const int bottom = std::min(placed[i].y + placed[i].height, box.y + box.height);
            // A move that would reach the screen's bottom is not made: the box goes up instead.
            if (bottom + below + box.height >= screenHeight - 1) {
                fits = false;
                break;
            }
            box.y = bottom + below;
            i = 0;
            continue;
        }
        ++i;
    }
    if (!fits) {
        for (std::size_t i = placed.size(); i-- > 0;) {
            if (grown(placed[i]).intersects(grown(box))) {
                const int top = std::max(placed[i].y, box.y);
                box.y = std::min(box.y - 1, top - box.height - above);
                i = placed.size();
            }
        }
    }
    placed.push_back(box);
    return box;
}

void DebugOverlay::draw(renderer::Canvas& canvas) {
    m_lastLevel = INT_MAX;
    m_text.clear();
    if (isEmpty()) {
        return;
    }
    const int screenWidth = static_cast<int>(MVScreen::instance()->width());
    const int screenHeight = static_cast<int>(MVScreen::instance()->height());
    TextLayout layout;
    layout.setMultiLine(true);
    layout.setFontSize(-14.0f);
    std::string indentation;
    auto prepare = [&](const std::string& text, int level, bool area) {
        if (!m_text.empty()) {
            indentation = m_lastLevel < level ? indentation + "  " : std::string();
            m_text += "\r\n" + indentation;
        }
        m_text += text;
        m_lastLevel = level;
        layout.setSize(static_cast<std::uint32_t>(std::max(1, area ? screenWidth - 32 : screenWidth)),
                       static_cast<std::uint32_t>(std::max(1, area ? screenHeight - 30 : screenHeight)));
        layout.setText(UString::fromUtf8(text));
        layout.update();
        return Box{0, 0, static_cast<int>(layout.lines.widestLine),
                   static_cast<int>(layout.lines.textHeight * 4 / 5)};
    };
    std::vector<Box> placed;
    canvas.pushState();
    if (m_areas.empty()) {
        for (const Label& label : m_labels) {
            Box box = prepare(label.text, label.level, false);
            box.x = label.x;
            box.y = label.y;
            box = place(placed, box, screenWidth, screenHeight, 1, 1, 0);
            drawHaloText(canvas, layout, box.x, box.y);
        }
    } else {
        for (const Area& area : m_areas) {
            Box rect{std::max(1, area.x), std::max(1, area.y), area.width, area.height};
            if (rect.x + rect.width > screenWidth)
                rect.x = std::max(1, screenWidth - rect.width);
            if (rect.y + rect.height > screenHeight)
                rect.y = std::max(1, screenHeight - rect.height);
            renderer::canvas::Pen pen;
            pen.width = 3.0f;
            pen.style = renderer::canvas::Pen::Solid;
            pen.color = kOutline.packed();
            canvas.setPen(pen);
            renderer::canvas::Brush noFill;
            noFill.kind = renderer::canvas::Brush::NoFill;
            canvas.setBrush(noFill);
            canvas.beginPath();
            canvas.drawRect({static_cast<float>(rect.x), static_cast<float>(rect.y),
                             static_cast<float>(rect.x + rect.width),
                             static_cast<float>(rect.y + rect.height)});
            canvas.endPath();
            Box box = prepare(area.text, area.level, true);
            box.x = 22;
            box.y = 10;
            if (rect.y + rect.height < screenHeight / 2)
                box.y = rect.y + rect.height + 10;
            if (box.y + box.height > screenHeight - 10)
                box.y = 10;
            box = place(placed, box, screenWidth, screenHeight, 4, 1, 2);
            const float keyX =
                rect.x < 20 ? static_cast<float>(rect.x + rect.width) : static_cast<float>(rect.x - 10);
            const float keyY =
                rect.y < 20 ? static_cast<float>(rect.y + rect.height) : static_cast<float>(rect.y - 10);
            fill(canvas, area.colour, keyX, keyY, 10, 10);
            fill(canvas, area.colour, 12, static_cast<float>(box.y + 2), 10, 10);
            fill(canvas, kLabelBackground, static_cast<float>(box.x - 2), static_cast<float>(box.y),
                 static_cast<float>(box.width + 2), static_cast<float>(box.height + 5));
            drawHaloText(canvas, layout, box.x, box.y);
        }
    }
    canvas.popState();
    clear();
}

} // namespace F2
