#include "engine/ui/keyboard/VirtualKeyboard.h"

#include "engine/base/Logger.h"
#include "engine/renderer/MVRenderer.h"
#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/images/Sprite.h"
#include "engine/renderer/text/FontManager.h"
#include "engine/renderer/text/MVFont.h"
#include "engine/text/UString.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace F2 {

namespace {

constexpr const char* kFontName = "default";
constexpr float kFontLineHeight = 64.0f;
constexpr const char* kImageMark = "keyboard:";

std::function<std::int64_t()>& clockSource() {
    static std::function<std::int64_t()> clock;
    return clock;
}

std::shared_ptr<MVFont> keyboardFont() {
    MVRenderer* renderer = MVRenderer::instance();
    if (!renderer || !renderer->fontManager())
        return nullptr;
    return renderer->fontManager()->getFont(kFontName, kFontLineHeight);
}

// A label's atlas image; a failed image counts as none, so that the label falls back to its text.
const renderer::Sprite* labelImage(const std::string& label) {
    if (label.find(kImageMark) == std::string::npos)
        return nullptr;
    MVRenderer* renderer = MVRenderer::instance();
    const renderer::Sprite* image = renderer ? renderer->getImage(label) : nullptr;
    return image && !(image->flags & renderer::Sprite::Failed) ? image : nullptr;
}

float imageWidth(const renderer::Sprite& image) {
    return static_cast<float>(static_cast<std::uint16_t>(image.width));
}

float imageHeight(const renderer::Sprite& image) {
    return static_cast<float>(static_cast<std::uint16_t>(image.height));
}

struct LabelBox {
    float baseX;
    float baseY;
    float innerWidth;
    float rowHeight;
    float pixel;
};

// Centres a label (image or text) in the key's inner box.
void placeLabel(const std::string& label, const renderer::Sprite* image, MVFont& font, float fontSize,
                const LabelBox& box, float& x, float& y, float& imageScale) {
    if (image) {
        const float w = imageWidth(*image);
        const float h = imageHeight(*image);
        float s = 1.0f;
        if (box.innerWidth > 0.0f && box.rowHeight > 0.0f && w != 0.0f && h != 0.0f)
            s = w / h <= box.innerWidth / box.rowHeight ? box.rowHeight / h : box.innerWidth / w;
        imageScale = s;
        x = box.baseX + box.innerWidth / 2.0f - w * s / 2.0f;
        y = box.baseY + box.rowHeight / 2.0f - h * s / 2.0f;
        return;
    }
    const float textWidth = label.empty() ? 0.0f : font.textWidth(UString::fromUtf8(label), fontSize);
    x = box.baseX + box.innerWidth / 2.0f - textWidth / 2.0f;
    y = box.baseY + box.rowHeight / 2.0f - box.pixel / 2.0f;
}

std::uint8_t blendByte(std::uint8_t from, std::uint8_t to, float progress) {
    const float a = from;
    const float b = to;
    const float value = std::clamp((b - a) * progress + a, std::min(a, b), std::max(a, b));
    return static_cast<std::uint8_t>(value);
}

} // namespace

// --- Colours and keys
// ------------------------------------------------------------------------------------------

void VirtualKeyboard::ColorSet::advance(float step) {
    progress = std::max(std::min(progress + step, 1.0f), 0.0f);
    const Color a = *from;
    const Color b = *to;
    *current = Color{blendByte(a.r, b.r, progress), blendByte(a.g, b.g, progress),
                     blendByte(a.b, b.b, progress), blendByte(a.a, b.a, progress)};
}

void VirtualKeyboard::ColorSet::startTransition(int state) {
    *from = *current;
    *to = *states[state].colour;
    progress = 0.0f;
}

VirtualKeyboard::Face& VirtualKeyboard::Key::face(int page) {
    return faces[page];
}

bool VirtualKeyboard::Key::removeFace(int page) {
    return faces.erase(page) != 0;
}

void VirtualKeyboard::Key::jumpToState(int fromState, int toState) {
    for (ColorSet* set : {&background, &text}) {
        *set->current = *set->states[fromState].colour;
        *set->from = *set->current;
        *set->to = *set->states[toState].colour;
        set->progress = 0.0f;
    }
    visualState = toState;
}

bool VirtualKeyboard::Key::hasCurrentFace() const {
    return faces.count(page) != 0 && faceLayouts.count(page) != 0;
}

// --- The keyboard
// ----------------------------------------------------------------------------------------------

VirtualKeyboard::VirtualKeyboard() = default;

std::int64_t VirtualKeyboard::now() {
    if (const auto& clock = clockSource())
        return clock();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void VirtualKeyboard::setClock(std::function<std::int64_t()> clock) {
    clockSource() = std::move(clock);
}

void VirtualKeyboard::clearRows() {
    m_rows.clear();
}

VirtualKeyboard::Key* VirtualKeyboard::keyAt(std::size_t row, std::size_t index) {
    if (row >= m_rows.size()) {
        getLogger().error("No row with index: {}! Rows count: {}", row, m_rows.size());
        return nullptr;
    }
    std::vector<Key>& keys = m_rows[row].keys;
    if (index >= keys.size()) {
        getLogger().error("No button with index: {}! Buttons count: {} in row: {}", index, keys.size(), row);
        return nullptr;
    }
    return &keys[index];
}

// --- Geometry
// --------------------------------------------------------------------------------------------------

bool VirtualKeyboard::placeKeys(float width, float height) {
    const std::shared_ptr<MVFont> font = keyboardFont();
    if (!font) {
        getLogger().error("Unable to get font for VirtualKeyboard!");
        return false;
    }
    if (!(width > 0.0f) || !(height > 0.0f) || m_rows.empty())
        return false;

    float rowHeight = 35.0f;
    if (!m_compact && MVScreen::instance()->m_portrait) {
        float widest = 0.0f;
        for (const Row& row : m_rows) {
            float sum = 0.0f;
            for (const Key& key : row.keys)
                sum += key.marginLeft + key.width + key.marginRight;
            widest = std::max(widest, sum);
        }
        rowHeight = std::min(height / static_cast<float>(m_rows.size()) * (widest / width) * 0.875f, 85.0f);
        for (std::size_t i = 0; i + 1 < m_rows.size(); ++i)
            m_rows[i].gapAfter = rowHeight * 3.0f / 35.0f;
    }

    float y = marginTop;
    for (Row& row : m_rows) {
        row.height = rowHeight;
        const float rowTop = y + row.gapBefore;
        float x = marginLeft;
        for (Key& key : row.keys) {
            key.left = x + key.marginLeft;
            key.right = key.left + key.width;
            key.top = rowTop;
            key.bottom = rowTop + rowHeight;
            const LabelBox box{key.left + key.insetLeft, key.top + key.labelOffsetY,
                               key.width - key.insetLeft - key.insetRight, rowHeight,
                               static_cast<float>(font->pixelSize(key.fontSize))};
            for (const auto& [page, face] : key.faces) {
                FaceLayout& placed = key.faceLayouts[page];
                placed.labelImage = labelImage(face.label);
                placed.shiftedLabelImage = labelImage(face.shiftedLabel);
                placeLabel(face.label, placed.labelImage, *font, key.fontSize, box, placed.labelX,
                           placed.labelY, placed.labelImageScale);
                placeLabel(face.shiftedLabel, placed.shiftedLabelImage, *font, key.fontSize, box,
                           placed.shiftedLabelX, placed.shiftedLabelY, placed.shiftedLabelImageScale);
            }
            x = key.right + key.marginRight;
        }
        y = rowTop + rowHeight + row.gapAfter;
    }
    return true;
}

float VirtualKeyboard::rowExtent(const Row& row) const {
    if (row.keys.empty())
        return 0.0f;
    float extent = -marginLeft;
    for (const Key& key : row.keys)
        extent = std::max(key.right + key.marginRight - marginLeft, extent);
    return extent;
}

float VirtualKeyboard::widestRow() const {
    float widest = -marginLeft;
    for (const Row& row : m_rows)
        widest = std::max(widest, rowExtent(row));
    return widest;
}

bool VirtualKeyboard::layout(float width, float height) {
    if (!placeKeys(width, height))
        return false;
    const float widest = widestRow();
    for (Row& row : m_rows) {
        const float shift = (widest - rowExtent(row)) / 2.0f;
        for (Key& key : row.keys) {
            key.left += shift;
            key.right += shift;
            for (auto& [page, placed] : key.faceLayouts) {
                placed.labelX += shift;
                placed.shiftedLabelX += shift;
            }
        }
    }
    fitScale(width, height);
    return true;
}

float VirtualKeyboard::fitFactor(float width, float height, float contentWidth, float contentHeight) {
    if (width <= 0.0f || height <= 0.0f || contentWidth == 0.0f || contentHeight == 0.0f)
        return 1.0f;
    return contentWidth / contentHeight > width / height ? width / contentWidth : height / contentHeight;
}

void VirtualKeyboard::fitScale(float width, float height) {
    if (!(width > 0.0f) || !(height > 0.0f))
        return;
    const float contentWidth = widestRow() + marginLeft + marginRight;
    if (!(contentWidth > 0.0f))
        return;
    float contentHeight = marginTop + marginBottom;
    for (const Row& row : m_rows)
        contentHeight += row.height + row.gapBefore + row.gapAfter;
    if (!(contentHeight > 0.0f))
        return;
    const float s = fitFactor(width, height, contentWidth, contentHeight);
    m_scale = s;
    m_scaledWidth = s * contentWidth;
    m_scaledHeight = s * contentHeight;
    for (Row& row : m_rows) {
        for (Key& key : row.keys) {
            for (float* value : {&key.left, &key.top, &key.right, &key.bottom})
                *value = std::round(s * *value);
            for (auto& [page, placed] : key.faceLayouts) {
                for (float* value :
                     {&placed.labelX, &placed.labelY, &placed.shiftedLabelX, &placed.shiftedLabelY})
                    *value = std::round(s * *value);
            }
        }
    }
}

// --- Presses and state
// -----------------------------------------------------------------------------------------

int VirtualKeyboard::press(float x, float y) {
    m_output.clear();
    Key* hit = nullptr;
    for (Row& row : m_rows) {
        for (Key& key : row.keys) {
            if (key.enabled && key.hasCurrentFace() && key.contains(x, y)) {
                hit = &key;
                break;
            }
        }
        if (hit)
            break;
    }
    if (!hit)
        return -1;

    for (ColorSet* set : {&hit->background, &hit->text}) {
        *set->current = *set->states[Pressed].colour;
        set->startTransition(Normal);
    }
    // Normal, so that the next update moves the key to hovered or normal.
    hit->visualState = Normal;

    const Face& face = hit->faces.at(hit->page);
    switch (hit->kind) {
    case Character:
        m_output = m_shiftOn && !face.shiftedOutputs.empty() ? face.shiftedOutputs : face.outputs;
        break;
    case PageSwitch: {
        const int target = hit->page == hit->targetPage ? 0 : hit->targetPage;
        setPage(target);
        setShift(false);
        break;
    }
    case Shift:
        setShift(!m_shiftOn);
        break;
    case Enter:
        m_output = face.outputs;
        break;
    }
    return hit->kind;
}

void VirtualKeyboard::setShift(bool on) {
    for (Row& row : m_rows) {
        for (Key& key : row.keys) {
            if (!key.enabled || key.kind != Shift)
                continue;
            key.latched = on;
            if (on) {
                key.jumpToState(Pressed, Pressed);
            } else if (key.visualState != Normal) {
                key.background.startTransition(Normal);
                key.text.startTransition(Normal);
                key.visualState = Normal;
            }
        }
    }
    m_shiftOn = on;
}

void VirtualKeyboard::setPage(int page) {
    for (Row& row : m_rows) {
        for (Key& key : row.keys) {
            if (key.enabled)
                key.page = page;
        }
    }
}

bool VirtualKeyboard::update(float pointerX, float pointerY) {
    if (m_scaledWidth == 0.0f || m_scaledHeight == 0.0f)
        return false;
    const std::int64_t time = now();
    const float dt = static_cast<float>((time - m_lastUpdate) / 1'000'000) / 1000.0f;
    bool changed = false;
    auto moveTo = [&changed](Key& key, int state) {
        key.background.startTransition(state);
        key.text.startTransition(state);
        key.visualState = state;
        changed = true;
    };
    for (Row& row : m_rows) {
        for (Key& key : row.keys) {
            for (ColorSet* set : {&key.background, &key.text}) {
                // A finished transition keeps its colour.
                changed = changed || (set->progress > -1.0f && set->progress < 1.0f);
                if (set->progress > -1.0f)
                    set->advance(dt * m_transitionSpeed);
            }
            if (!key.enabled || !key.hasCurrentFace()) {
                if (key.visualState != Disabled)
                    moveTo(key, Disabled);
            } else if (!key.latched) {
                const bool inside = key.contains(pointerX, pointerY);
                if (!inside && key.visualState != Normal)
                    moveTo(key, Normal);
                else if (inside && key.visualState != Hovered)
                    moveTo(key, Hovered);
            }
        }
    }
    m_lastUpdate = time;
    return changed;
}

// --- Drawing
// ---------------------------------------------------------------------------------------------------

void VirtualKeyboard::draw(renderer::Canvas& canvas) {
    if (!keyboardFont() || m_scaledWidth == 0.0f || m_scaledHeight == 0.0f)
        return;
    using renderer::canvas::Brush;
    for (Row& row : m_rows) {
        for (Key& key : row.keys) {
            const float rx = std::round(m_scale * key.radiusX);
            const float ry = std::round(m_scale * key.radiusY);
            canvas.beginPath();
            canvas.setBrush(Brush::solid(key.background.current->packed()));
            canvas.drawRoundRect({key.left, key.top, key.right, key.bottom}, rx, ry);
            canvas.endPath();
            if (!key.enabled || !key.hasCurrentFace())
                continue;

            canvas.setBrush(Brush::solid(key.text.current->packed()));
            const Face& face = key.faces.at(key.page);
            const FaceLayout& placed = key.faceLayouts.at(key.page);
            const bool shifted = m_shiftOn && !face.shiftedLabel.empty();
            const std::string& label = shifted ? face.shiftedLabel : face.label;
            const float x = shifted ? placed.shiftedLabelX : placed.labelX;
            const float y = shifted ? placed.shiftedLabelY : placed.labelY;
            const renderer::Sprite* image = shifted ? placed.shiftedLabelImage : placed.labelImage;
            if (image) {
                const float s = (shifted ? placed.shiftedLabelImageScale : placed.labelImageScale) * m_scale;
                canvas.pushStyle();
                canvas.setBlendMode(3);
                canvas.drawSprite(*image, {x, y, x + imageWidth(*image) * s, y + imageHeight(*image) * s});
                canvas.popStyle();
            } else if (!label.empty()) {
                canvas.drawText(label, {x, y}, std::round(key.fontSize * m_scale), kFontName);
            }
        }
    }
}

} // namespace F2
