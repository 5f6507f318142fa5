#pragma once

#include "engine/ui/widgets/UIControl.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace F2 {

class AttributeRegistry;
class UIButton;
class UIPreloader;
namespace renderer {
class Canvas;
}

// A countdown (markup "timer", template "timer"): every frame it reads its clock and writes the time left
// until the finish into whichever parts its template has: a compact text (5m, :07), day/hour/minute/second
// blocks, an elapsed text, a finish icon or preloader shown at zero and, with the shader "timer", a ring
// whose arc shrinks as the finish nears. The text blinks once at three seconds. Times are seconds since
// 1970 in 64 bits throughout. The progress (0..1) lives in the element's alpha, where drawing reads it.
// Main thread only.
class UITimer : public UIControl {
public:
    static constexpr const char* kTag = "timer";
    static constexpr std::int64_t kBlinkAt = 3;
    static constexpr float kBlinkMs = 1000.0f;

    UITimer();
    ~UITimer() override;
    static void registerClass();
    static AttributeRegistry& attributeTable();

    // The server clock in whole seconds: what a new timer reads.
    static std::int64_t serverSeconds();

    // Seconds left (0 once the finish has passed) and seconds since the start, at the time given.
    std::int64_t remainingAt(std::int64_t now) const;
    std::int64_t elapsedAt(std::int64_t now) const;
    // The compact text of a remaining time: "2d", "23h", "59m", ":07".
    static std::string compactText(std::int64_t remaining);
    // Hours (when not 0), minutes and seconds on two digits: "59:59", "01:00:00".
    static std::string elapsedText(std::int64_t elapsed);

    // One frame's worth of work (the frame hook calls it): reads the clock and the sources, fills the parts.
    void refresh();

    std::function<std::int64_t()> clock;
    std::function<std::int64_t()> startTimeSource;
    std::function<std::int64_t()> finishTimeSource;
    std::function<std::string(std::int64_t)> formatter;
    std::int64_t startTime = 0;
    std::int64_t finishTime = 0;
    std::int32_t maxBlocks = 4;
    std::int32_t minBlocks = 4;
    float penScale = 1.0f;
    bool hideZeros = false;
    bool disableBlink = false;
    bool hideFinishEllipse = false;

    UIButton* bDays = nullptr;
    UIButton* bDaysLabel = nullptr;
    UIButton* bHours = nullptr;
    UIButton* bHoursLabel = nullptr;
    UIButton* bMinutes = nullptr;
    UIButton* bMinutesLabel = nullptr;
    UIButton* bSeconds = nullptr;
    UIButton* bSecondsLabel = nullptr;
    UIElement* pDaysBlock = nullptr;
    UIElement* pHoursBlock = nullptr;
    UIElement* pMinutesBlock = nullptr;
    UIElement* pSecondsBlock = nullptr;
    UIButton* bFinishIcon = nullptr;
    UIPreloader* bFinishLoading = nullptr;
    UIButton* bText = nullptr;
    UIButton* bElapsed = nullptr;

    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void writeJson(json::JsonStringBuilder& builder) override;
    void drawContent(renderer::Canvas& canvas) override;
    void onUpdate() override { refresh(); }
    UIElement* clone() override;
    void buildParts() override;
    void rebuildParts() override;

private:
    void forgetParts();
    void findParts();
    void updateText(std::int64_t remaining);
    void updateBlocks(std::int64_t remaining);
    bool ringHidden() const;
};

} // namespace F2
