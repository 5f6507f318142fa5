#include "engine/ui/traderoom/TimeSelector.h"

#include "engine/ui/animation/AnimationBuilders.h"
#include "engine/ui/traderoom/ComboBoxClass.h"
#include "engine/ui/traderoom/TimeSelectorControllers.h"

namespace F2 {

namespace {

constexpr float kTurnMs = 200.0f;

} // namespace

TimeSelector::TimeSelector()
    : m_simple(std::make_unique<SimpleTimeSelector>(*this))
    , m_complex(std::make_unique<ComplexTimeSelector>(*this))
    , m_current(m_simple.get()) {
    registerTrackedDrawing<TimeSelector>();
    m_dayChanged = m_complex->dayChanged.connect([this] { onDayChanged(); });
    (void)opened.connectFunctor([this] { turnExpandIcon(0.0f, -180.0f); });
    (void)closed.connectFunctor([this] { turnExpandIcon(-180.0f, 0.0f); });
}

TimeSelector::~TimeSelector() {
    // The combo box and its list let go of the controllers' entries before they go.
    New::ComboBox::setItems(static_cast<Dfc::ModelCollection*>(nullptr));
}

void TimeSelector::registerClass() {
    static const bool done =
        (registerComboBoxClass<TimeSelector>(kTag, New::ComboBox::attributeTable()), true);
    (void)done;
}

void TimeSelector::setWorkingHours(const std::vector<WorkingHours>& hours) {
    m_current = m_complex.get();
    m_complex->setWorkingHours(*this, hours);
    setCurrentIndex(0);
    if (isOpen())
        updateListGeometry();
}

bool TimeSelector::hasSelection() {
    const auto& selection = validSelection();
    return !selection.empty() && selection.front() != 0;
}

std::int64_t TimeSelector::selectedTime() {
    return hasSelection() ? m_current->timeAt(validSelection().front()) : 0;
}

void TimeSelector::onDayChanged() {
    // The new day's list replaced the old one: its switcher is selected again.
    clearSelection();
    setCurrentIndex(0);
    if (!isOpen())
        return;
    updateListGeometry();
    // The header was made anew, its icon turned as for a closed list.
    if (UIElement* icon = findChild("pExpandIcon"))
        icon->setAngle(-180.0f);
}

void TimeSelector::turnExpandIcon(float from, float to) {
    UIElement* icon = findChild("pExpandIcon");
    if (!icon)
        return;
    icon->setAngle(from);
    icon->stopAnimations();
    RotationAnimation turn(kTurnMs, to);
    turn.angleFrom = from;
    turn.angleTo = to;
    turn.relativePivotX = 0.5f;
    turn.relativePivotY = 0.5f;
    icon->addAnimation(turn.build());
}

} // namespace F2
