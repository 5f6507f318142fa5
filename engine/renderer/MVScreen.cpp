#include "engine/renderer/MVScreen.h"

#include "engine/base/Logger.h"

#include <cmath>

namespace F2 {
namespace {

float roundToSixteenths(float scale) {
    return std::roundf(scale * 16.0f) * 0.0625f;
}

// Truncated toward zero; 0 for what an unsigned size cannot hold.
std::uint32_t truncatedSize(float value) {
    if (!(value >= 0.0f) || value >= 4294967296.0f)
        return 0;
    return static_cast<std::uint32_t>(value);
}

} // namespace

MVScreen::MVScreen() = default;
MVScreen::~MVScreen() = default;

MVScreen* MVScreen::instance() {
    static MVScreen* screen = new MVScreen();
    return screen;
}

float MVScreen::width() const {
    return static_cast<float>(m_rotation == 1 ? m_targetHeight : m_targetWidth);
}

float MVScreen::height() const {
    return static_cast<float>(m_rotation == 1 ? m_targetWidth : m_targetHeight);
}

std::uint32_t MVScreen::physicalWidth() const {
    return m_rotation == 1 ? m_physicalHeight : m_physicalWidth;
}

std::uint32_t MVScreen::physicalHeight() const {
    return m_rotation == 1 ? m_physicalWidth : m_physicalHeight;
}

float MVScreen::fittedScale(float base, std::uint32_t w, std::uint32_t h, std::int32_t rotation) {
    const float W = static_cast<float>(rotation == 1 ? h : w);
    const float H = static_cast<float>(rotation == 1 ? w : h);
    const bool upright = m_orientationQuery && m_orientationQuery();
    std::uint32_t refWidth = m_landscapeWidth;
    std::uint32_t refHeight = m_landscapeHeight;
    m_portrait = false;
    if (m_handheld && upright && m_rotation == 0 &&
        w<h&& static_cast<float>(h) / static_cast<float>(w)> 1.25f) {
        refWidth = m_portraitWidth;
        refHeight = m_portraitHeight;
        m_portrait = true;
    }
    float s = base;
    if (static_cast<float>(refWidth) / s > W)
        s = static_cast<float>(refWidth) / W;
    if (static_cast<float>(refHeight) / s > H)
        s = static_cast<float>(refHeight) / H;
    const auto limit = static_cast<float>(m_maxTargetSize);
    if (W > limit / s)
        s = limit / W;
    if (H > limit / s)
        s = limit / H;
    return roundToSixteenths(s);
}

void MVScreen::setSize(std::uint32_t w, std::uint32_t h, std::int32_t rotation, bool fit) {
    const float base = m_dpiFactor * m_uiScale;
    m_physicalWidth = w;
    m_physicalHeight = h;
    m_rotation = rotation;
    m_scale = base;
    if (fit) {
        m_scale = fittedScale(base, w, h, rotation);
        m_fittedScale = m_scale;
    } else {
        m_scale = roundToSixteenths(base);
    }
    m_targetWidth = truncatedSize(static_cast<float>(w) * m_scale);
    m_targetHeight = truncatedSize(static_cast<float>(h) * m_scale);
    getLogger().trace("Target: {}x{}, scale: {}", m_targetWidth, m_targetHeight, m_scale);
}

float MVScreen::computeScale(float uiScale) {
    return fittedScale(uiScale * m_dpiFactor, m_physicalWidth, m_physicalHeight, m_rotation);
}

void MVScreen::updateHandheld(std::int32_t platformKind, std::int32_t deviceClass) {
    m_handheld = platformKind == 6 && (deviceClass == 8 || deviceClass == 9);
}

void MVScreen::invalidate() {
    m_physicalWidth = 0;
    m_physicalHeight = 0;
}

} // namespace F2
