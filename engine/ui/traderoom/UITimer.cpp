#include "engine/ui/traderoom/UITimer.h"

#include "engine/base/VozClock.h"
#include "engine/json/JsonStringBuilder.h"
#include "engine/text/StringUtils.h"
#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/ControlParts.h"
#include "engine/ui/controls/UIButton.h"
#include "engine/ui/controls/UICircleProgressBar.h"
#include "engine/ui/rich/UIPreloader.h"

#include <algorithm>
#include <fmt/format.h>
#include <numbers>

namespace F2 {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kMinute = 60;
// A new timer runs from this long before its construction to this long after it.
constexpr std::int64_t kDefaultSpan = 100;
constexpr float kPenFactor = 0.07f;
constexpr std::uint8_t kFullAlpha = 255;

UITimer* timerOf(UIElement* element) {
    return static_cast<UITimer*>(element);
}

std::string boolText(bool value) {
    return value ? "true" : "false";
}

} // namespace

UITimer::UITimer()
    : clock(&UITimer::serverSeconds) {
    registerTrackedDrawing<UITimer>();
    setTemplateName(kTag);
    const std::int64_t now = clock();
    startTime = now - kDefaultSpan;
    finishTime = now + kDefaultSpan;
}

UITimer::~UITimer() = default;

std::int64_t UITimer::serverSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(vizevod::VozClock::now().time_since_epoch())
        .count();
}

AttributeRegistry& UITimer::attributeTable() {
    static AttributeRegistry* table = [] {
        using E = UIElement*;
        using V = std::string_view;
        AttributeRegistry* created = newControlAttributeTable();
        created->registerAttribute(
            "maxBlocks",
            [](E e, V v) { return timerOf(e)->maxBlocks = stringToInt(std::string(v).c_str()), true; },
            [](E e) { return fmt::format("{}", timerOf(e)->maxBlocks); });
        created->registerAttribute(
            "minBlocks",
            [](E e, V v) { return timerOf(e)->minBlocks = stringToInt(std::string(v).c_str()), true; },
            [](E e) { return fmt::format("{}", timerOf(e)->minBlocks); });
        created->registerAttribute(
            "hideZeros", [](E e, V v) { return timerOf(e)->hideZeros = stringToBool(v), true; },
            [](E e) { return boolText(timerOf(e)->hideZeros); });
        created->registerAttribute(
            "disableBlink", [](E e, V v) { return timerOf(e)->disableBlink = stringToBool(v), true; },
            [](E e) { return boolText(timerOf(e)->disableBlink); });
        created->registerAttribute(
            "hideFinishEllipse",
            [](E e, V v) { return timerOf(e)->hideFinishEllipse = stringToBool(v), true; },
            [](E e) { return boolText(timerOf(e)->hideFinishEllipse); });
        // Whole 64-bit seconds: times past 2038 stay what the markup says.
        created->registerAttribute(
            "startTime",
            [](E e, V v) { return timerOf(e)->startTime = stringToInt64(std::string(v).c_str()), true; },
            [](E e) { return fmt::format("{}", timerOf(e)->startTime); });
        created->registerAttribute(
            "finishTime",
            [](E e, V v) { return timerOf(e)->finishTime = stringToInt64(std::string(v).c_str()), true; },
            [](E e) { return fmt::format("{}", timerOf(e)->finishTime); });
        created->registerAttribute(
            "penScale",
            [](E e, V v) { return timerOf(e)->penScale = stringToFloat(std::string(v).c_str()), true; },
            [](E e) { return fmt::format("{}", timerOf(e)->penScale); });
        return created;
    }();
    return *table;
}

void UITimer::registerClass() {
    static const bool done = (registerControlClass<UITimer>(kTag, attributeTable(), true), true);
    (void)done;
}

bool UITimer::setAttribute(std::string_view name, std::string_view value) {
    return attributeTable().set(name, this, value);
}

std::string UITimer::getAttribute(const std::string& name) const {
    return attributeTable().get(name, const_cast<UITimer*>(this));
}

std::int64_t UITimer::remainingAt(std::int64_t now) const {
    return std::max<std::int64_t>(finishTime - now, 0);
}

std::int64_t UITimer::elapsedAt(std::int64_t now) const {
    return now - startTime;
}

std::string UITimer::compactText(std::int64_t remaining) {
    if (remaining >= kDay)
        return fmt::format("{}d", remaining / kDay);
    if (remaining >= kHour)
        return fmt::format("{}h", remaining / kHour);
    if (remaining >= kMinute)
        return fmt::format("{}m", remaining / kMinute);
    return fmt::format(":{:02}", remaining);
}

// Past 60 hours the hours keep counting (there is no day field).
std::string UITimer::elapsedText(std::int64_t elapsed) {
    const std::int64_t hours = elapsed / kHour;
    const std::int64_t minutes = elapsed / kMinute % 60;
    const std::int64_t seconds = elapsed % 60;
    if (hours == 0)
        return fmt::format("{:02}:{:02}", minutes, seconds);
    return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
}

void UITimer::refresh() {
    const std::int64_t now = clock();
    if (startTimeSource)
        startTime = startTimeSource();
    if (finishTimeSource)
        finishTime = finishTimeSource();
    const std::int64_t remaining = remainingAt(now);
    if (bFinishIcon)
        bFinishIcon->setVisible(remaining == 0);
    if (bFinishLoading)
        bFinishLoading->setVisible(remaining == 0);
    updateText(remaining);
    if (bElapsed) {
        const std::int64_t elapsed = elapsedAt(now);
        bElapsed->setText(UString::fromUtf8(formatter ? formatter(elapsed) : elapsedText(elapsed)));
    }
    if (finishTime > startTime) {
        const double progress = 1.0 - double(remaining) / double(finishTime - startTime);
        setAlpha(static_cast<float>(std::clamp(progress, 0.0, 1.0)));
    }
    updateBlocks(remaining);
}

void UITimer::updateText(std::int64_t remaining) {
    if (!bText)
        return;
    bText->setText(UString::fromUtf8(formatter ? formatter(remaining) : compactText(remaining)));
    bool shown = true;
    if (bFinishIcon)
        shown = !bFinishIcon->isVisible();
    if (bFinishLoading)
        shown = !bFinishLoading->isVisible();
    bText->setVisible(shown);
    if (!disableBlink && remaining == kBlinkAt && !bText->hasAnimationGroup())
        bText->addAnimation(AlphaAnimation::blink(kBlinkMs, 1).build());
}

void UITimer::updateBlocks(std::int64_t remaining) {
    struct Block {
        UIButton* value;
        UIElement* panel;
        std::int64_t amount;
    };
    const Block blocks[] = {{bDays, pDaysBlock, remaining / kDay},
                            {bHours, pHoursBlock, remaining / kHour % 24},
                            {bMinutes, pMinutesBlock, remaining / kMinute % 60},
                            {bSeconds, pSecondsBlock, remaining % 60}};
    std::int32_t shown = 0;
    for (const Block& block : blocks) {
        if (!block.value)
            continue;
        const bool visible = shown < maxBlocks && (block.amount != 0 || minBlocks >= 4 - shown);
        if (visible) {
            const bool padded = block.amount <= 9 && !hideZeros;
            block.value->setText(UString::fromUtf8(fmt::format("{}{} ", padded ? "0" : "", block.amount)));
            ++shown;
        }
        if (block.panel)
            block.panel->setVisible(visible);
    }
}

bool UITimer::ringHidden() const {
    if (hideFinishEllipse)
        return bFinishIcon && bFinishIcon->isVisible();
    return bFinishLoading && bFinishLoading->isVisible();
}

void UITimer::drawContent(renderer::Canvas& canvas) {
    if (effectName() != kRingShader || ringHidden())
        return;
    const float w = getWidth();
    const float h = getHeight();
    const float pen = w * kPenFactor * penScale;
    Color own = getColor();
    own.a = kFaintRingAlpha;
    strokeBorderRing(canvas, w, h, own.packed(), pen);
    own.a = kFullAlpha;
    const double pi = std::numbers::pi;
    strokeBorderArc(canvas, w, h, own.packed(), pen, alpha() * 2.0 * pi - 1.5 * pi, pi / 2.0);
}

void UITimer::writeJson(json::JsonStringBuilder& builder) {
    UIElement::writeJson(builder);
    builder.addInt64("currentTime", clock());
    builder.addInt64("startTime", startTime);
    builder.addInt64("finishTime", finishTime);
}

void UITimer::forgetParts() {
    bDays = bDaysLabel = bHours = bHoursLabel = bMinutes = bMinutesLabel = bSeconds = bSecondsLabel = nullptr;
    pDaysBlock = pHoursBlock = pMinutesBlock = pSecondsBlock = nullptr;
    bFinishIcon = bText = bElapsed = nullptr;
    bFinishLoading = nullptr;
}

void UITimer::buildParts() {
    UILayout layout;
    layout.bind("bText", bText);
    layout.bind("bElapsed", bElapsed);
    layout.bind("bDays", bDays);
    layout.bind("bHours", bHours);
    layout.bind("bMinutes", bMinutes);
    layout.bind("bSeconds", bSeconds);
    layout.bind("bDaysLabel", bDaysLabel);
    layout.bind("bHoursLabel", bHoursLabel);
    layout.bind("bMinutesLabel", bMinutesLabel);
    layout.bind("bSecondsLabel", bSecondsLabel);
    layout.bind("pDaysBlock", pDaysBlock);
    layout.bind("pHoursBlock", pHoursBlock);
    layout.bind("pMinutesBlock", pMinutesBlock);
    layout.bind("pSecondsBlock", pSecondsBlock);
    layout.bind("bFinishIcon", bFinishIcon);
    layout.bind("bFinishLoading", bFinishLoading);
    buildControlParts(*this, layout);
}

void UITimer::rebuildParts() {
    removeAllChildren();
    forgetParts();
    buildParts();
}

void UITimer::findParts() {
    bDays = findPart<UIButton>(*this, "bDays");
    bDaysLabel = findPart<UIButton>(*this, "bDaysLabel");
    bHours = findPart<UIButton>(*this, "bHours");
    bHoursLabel = findPart<UIButton>(*this, "bHoursLabel");
    bMinutes = findPart<UIButton>(*this, "bMinutes");
    bMinutesLabel = findPart<UIButton>(*this, "bMinutesLabel");
    bSeconds = findPart<UIButton>(*this, "bSeconds");
    bSecondsLabel = findPart<UIButton>(*this, "bSecondsLabel");
    pDaysBlock = findPart<UIElement>(*this, "pDaysBlock");
    pHoursBlock = findPart<UIElement>(*this, "pHoursBlock");
    pMinutesBlock = findPart<UIElement>(*this, "pMinutesBlock");
    pSecondsBlock = findPart<UIElement>(*this, "pSecondsBlock");
    bFinishIcon = findPart<UIButton>(*this, "bFinishIcon");
    bFinishLoading = findPart<UIPreloader>(*this, "bFinishLoading");
    bText = findPart<UIButton>(*this, "bText");
    bElapsed = findPart<UIButton>(*this, "bElapsed");
}

// The functions are not copied: the copy reads the default clock.
UIElement* UITimer::clone() {
    auto* copy = new UITimer();
    copy->copyPropertiesFrom(*this);
    copy->startTime = startTime;
    copy->finishTime = finishTime;
    copy->maxBlocks = maxBlocks;
    copy->minBlocks = minBlocks;
    copy->penScale = penScale;
    copy->hideZeros = hideZeros;
    copy->disableBlink = disableBlink;
    copy->hideFinishEllipse = hideFinishEllipse;
    copy->findParts();
    return copy;
}

} // namespace F2
