#pragma once

#include <cstdint>
#include <functional>

namespace F2 {

// The drawing surface: the window's size in device pixels, the interface scale chosen by the user and the
// display's DPI factor, and from them the UI scale (logical units per device pixel, rounded to sixteenths)
// and the logical size the interface is laid out in. Main thread only.
class MVScreen {
public:
    MVScreen();
    virtual ~MVScreen();

    // The process-wide screen, made on first use.
    static MVScreen* instance();

    // The logical size; swapped while the surface is rotated a quarter turn.
    float width() const;
    float height() const;
    std::uint32_t physicalWidth() const;
    std::uint32_t physicalHeight() const;

    // Stores the device size and computes the scale and the logical size; with `fit` the logical size is kept
    // at least the reference size (854 x 612) and at most 10000 units a side. Logs the result at trace level.
    void setSize(std::uint32_t width, std::uint32_t height, std::int32_t rotation, bool fit);
    // The scale setSize with fit would give for the current size if the interface scale were `uiScale`;
    // stores nothing but the portrait flag.
    float computeScale(float uiScale);
    // Handheld layout only on the handheld platform (kind 6) with device class 8 or 9; the desktop is kind 1,
    // class 7.
    void updateHandheld(std::int32_t platformKind = 1, std::int32_t deviceClass = 7);
    // The next resize is applied even for an unchanged window size.
    void invalidate();
    // Asked by the fit on handheld screens: whether the device is held upright.
    void setOrientationQuery(std::function<bool()> query) { m_orientationQuery = std::move(query); }

    float m_uiScale = 1.0f;
    float m_dpiFactor = 1.0f;
    float m_scale = 1.0f;
    float m_fittedScale = 1.0f;
    bool m_resizePending = false;
    std::uint32_t m_savedWidth = 0;
    std::uint32_t m_savedHeight = 0;
    bool m_handheld = false;
    bool m_portrait = false;
    std::uint32_t m_maxTargetSize = 10000;
    std::uint32_t m_landscapeWidth = 854;
    std::uint32_t m_landscapeHeight = 612;
    std::uint32_t m_portraitWidth = 612;
    std::uint32_t m_portraitHeight = 854;
    std::uint32_t m_physicalWidth = 0;
    std::uint32_t m_physicalHeight = 0;
    std::uint32_t m_targetWidth = 0;
    std::uint32_t m_targetHeight = 0;
    std::int32_t m_rotation = 0;

private:
    float fittedScale(float base, std::uint32_t w, std::uint32_t h, std::int32_t rotation);

    std::function<bool()> m_orientationQuery;
};

} // namespace F2
