#include "engine/ui/keyboard/UIVirtualKeyboard.h"

#include "engine/renderer/MVScreen.h"
#include "engine/renderer/canvas/Brush.h"
#include "engine/renderer/canvas/Canvas.h"
#include "engine/renderer/canvas/Pen.h"
#include "engine/ui/keyboard/VirtualKeyboard.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/widgets/MVPlatformIME.h"
#include "engine/ui/widgets/UIBoxShadow.h"

#include <algorithm>

namespace F2 {

namespace {

// Claims every secondary touch on the keyboard, so that only the first pointer reaches the keys (the element
// dispatch asks it before the element handles an event; a true answer ends the dispatch there).
class VirtualKeyboardGestures final : public UIElement::IElementHandler {
public:
    bool handle(UIElement* element, renderer::canvas::PointF, int touchIndex) override {
        return element && touchIndex != 0;
    }
};

class UIVirtualKeyboardIME final : public MVPlatformIME {
public:
    explicit UIVirtualKeyboardIME(UIVirtualKeyboard* keyboard)
        : m_keyboard(keyboard) {}
    void setText(const UString&) override {}
    void setSelection(std::uint32_t, std::uint32_t) override {}
    void attach(UIElement*) override { m_keyboard->show(); }
    void detach(UIElement*) override { m_keyboard->hide(); }
    void setTextHandler(TextHandler) override {}
    void setSelectionHandler(SelectionHandler) override {}
    // Never called back: the keyboard closes on its own (Enter) without telling the box.
    void setClosedHandler(ClosedHandler) override {}

private:
    UIVirtualKeyboard* m_keyboard;
};

float secondsSince(std::int64_t& last) {
    const std::int64_t now = VirtualKeyboard::now();
    const float dt = static_cast<float>((now - last) / 1'000'000) / 1000.0f;
    last = now;
    return dt;
}

// One step of the slide toward `target` (up) or 0 (down): exponential at rate 10 per second, never slower
// than 10 units per second.
float approach(float value, float target, float dt) {
    return std::min(target, value + std::max(dt, (target - value) * dt) * 10.0f);
}
float recede(float value, float dt) {
    return std::max(0.0f, value - std::max(dt, value * dt) * 10.0f);
}

} // namespace

UIVirtualKeyboard::UIVirtualKeyboard() {
    registerTrackedDrawing<UIVirtualKeyboard>();
    m_models[Letters] = std::make_unique<VirtualKeyboard>();
    m_models[NumericPad] = std::make_unique<VirtualKeyboard>();
    m_shadow = std::make_unique<UIBoxShadow>(0.0f, 0.0f, 12.0f, 0.0f, 0x50000000u, false);
    m_gestures = std::make_shared<VirtualKeyboardGestures>();
    setHorizontalAlignment(AlignFixed);
    setVerticalAlignment(AlignBottom);
    setHeightMode(SizeFixed);
    m_ime = std::make_unique<UIVirtualKeyboardIME>(this);
    addElementHandler(m_gestures);
    VirtualKeyboard::buildLetters(m_models[Letters].get());
    VirtualKeyboard::buildNumeric(m_models[NumericPad].get());

    // Nothing under the keyboard hears a pointer event that reached it.
    EventHandlers& handlers = events();
    handlers.click.set([](UIElement*) { return true; });
    handlers.doubleClick.set([](UIElement*) { return true; });
    const auto consume = [](UIElement*, float, float) { return true; };
    for (HandlerList* list : {&handlers.press, &handlers.release, &handlers.drag, &handlers.pointerMove,
                              &handlers.kind3, &handlers.wheel})
        list->assign(HandlerList::defaultKey, consume);
    m_lastTick = VirtualKeyboard::now();
}

UIVirtualKeyboard::~UIVirtualKeyboard() = default;

// --- Showing and the layouts
// -----------------------------------------------------------------------------------

void UIVirtualKeyboard::show() {
    invalidateDrawing();
    if (!m_active)
        selectKeyboard(Letters);
    if (m_shown)
        return;
    MVScreen* screen = MVScreen::instance();
    m_screenWidth = screen->width();
    m_screenHeight = screen->height();
    m_shown = true;
    setVisible(true);
    m_lastTick = VirtualKeyboard::now();
    m_active->setShift(false);
    m_active->setPage(0);
}

void UIVirtualKeyboard::setKeyboardType(int type) {
    selectKeyboard(type == KindNumeric ? NumericPad : Letters);
}

void UIVirtualKeyboard::selectKeyboard(int index) {
    invalidateDrawing();
    const VozThemeData* theme = ThemeManager::instance()->currentTheme.get();
    if (index == m_activeIndex && m_active) {
        if (theme != m_lastTheme) {
            m_lastTheme = theme;
            m_active->applyTheme(theme);
        }
        return;
    }
    m_active = m_models[static_cast<std::size_t>(index)].get();
    m_active->applyTheme(theme);
    m_lastTheme = theme;
    m_activeIndex = index;
    m_laidOutWidth = 0.0f;
    m_laidOutHeight = 0.0f;
}

bool UIVirtualKeyboard::isAnimating() const {
    return m_shown ? height() > m_slideOffset : m_slideOffset > 0.0f;
}

bool UIVirtualKeyboard::isDocked() const {
    return m_active && m_active->dockable() && m_mode != ModeNone && m_mode != ModeFullWidth;
}

// --- Geometry
// --------------------------------------------------------------------------------------------------

void UIVirtualKeyboard::afterLayout() {
    // Decided once, on the first layout of the process.
    static const float fraction = MVScreen::instance()->m_portrait ? 0.30f : 0.50f;
    m_targetHeight = fraction * m_screenHeight - 10.0f;
}

void UIVirtualKeyboard::relayoutIfNeeded() {
    if (!m_active)
        return;
    MVScreen* screen = MVScreen::instance();
    if (screen->width() != m_screenWidth || screen->height() != m_screenHeight) {
        // A new screen size closes the keyboard.
        m_laidOutWidth = 0.0f;
        m_laidOutHeight = 0.0f;
        m_shown = false;
        return;
    }
    // Laid out already when the size is the one the last layout gave: the keys' height plus 10, at most the
    // target height. (Compared with the keys' height alone the size never matches, and the labels would be
    // placed anew twice a frame.)
    const float laidOutHeight = std::min(m_active->scaledHeight() + 10.0f, m_targetHeight);
    if (width() == m_laidOutWidth && height() == m_laidOutHeight && height() > 0.0f &&
        height() == laidOutHeight)
        return;
    setWidth(screen->width());
    invalidateDrawing();
    if (!m_active->layout(width() - 30.0f, m_targetHeight))
        return;
    if (height() != m_active->scaledHeight() + 10.0f)
        setHeight(m_active->scaledHeight() + 10.0f);
    if (m_targetHeight < height())
        setHeight(m_targetHeight);
    setY(screen->height() - height());
    placeHorizontally();
    centreContent();
}

void UIVirtualKeyboard::placeHorizontally() {
    const float screenWidth = MVScreen::instance()->width();
    if (!m_fullWidth && !m_active->fullWidth()) {
        setWidth(m_active->scaledWidth());
    } else {
        setWidth(screenWidth);
        setX(0.0f);
    }
    if (!m_active->dockable() || m_mode == ModeNone || m_mode == ModeFullWidth || m_mode == ModeCentred)
        setX((screenWidth - width()) / 2.0f);
    else if (m_mode == ModeDockedLeft)
        setX(0.0f);
    else if (m_mode == ModeDockedRight)
        setX(screenWidth - width());
}

void UIVirtualKeyboard::centreContent() {
    m_contentOffsetX = width() / 2.0f - m_active->scaledWidth() / 2.0f;
    m_contentOffsetY = height() / 2.0f - m_active->scaledHeight() / 2.0f;
    m_laidOutWidth = width();
    m_laidOutHeight = height();
}

void UIVirtualKeyboard::setMode(int mode) {
    if (!m_active || mode == m_mode)
        return;
    invalidateDrawing();
    // A keyboard that moves elsewhere slides in again.
    if (m_shown)
        m_slideOffset = 0.0f;
    m_mode = mode;
    m_fullWidth = mode == ModeFullWidth;
    placeHorizontally();
    centreContent();
}

// --- The frame
// -------------------------------------------------------------------------------------------------

void UIVirtualKeyboard::update() {
    if (!m_active)
        return;
    relayoutIfNeeded();
    // The input state holds the pointer in the interface's logical units already, the units the element's
    // rectangle is in.
    const auto [pointerX, pointerY] = InputState::instance().pointerPosition();
    const renderer::canvas::RectF rect = getGlobalRect(false);
    if (m_active->update(pointerX - (rect.left + m_contentOffsetX), pointerY - (rect.top + m_contentOffsetY)))
        invalidateDrawing();

    const float dt = secondsSince(m_lastTick);
    const float h = height();
    if (m_shown) {
        if (m_mode == ModeNone)
            return;
        setDrawnValue(m_slideOffset, approach(m_slideOffset, h, dt));
        setDrawnValue(m_pushOffset,
                      m_mode == ModeFullWidth ? approach(m_pushOffset, h, dt) : recede(m_pushOffset, dt));
        return;
    }
    setDrawnValue(m_slideOffset, recede(m_slideOffset, dt));
    if (m_mode == ModeFullWidth)
        setDrawnValue(m_pushOffset, m_slideOffset);
    if (m_slideOffset <= 0.0f)
        setVisible(false);
}

void UIVirtualKeyboard::flushEvents() {
    InputState& input = InputState::instance();
    for (const InputState::Event& event : m_events)
        input.pushEvent(event);
    m_events.clear();
}

// --- Input
// -----------------------------------------------------------------------------------------------------

void UIVirtualKeyboard::onPress(float x, float y) {
    if (!m_active || isAnimating())
        return;
    invalidateDrawing();
    UIElement::onPress(x, y);
    const int kind = m_active->press(x - m_contentOffsetX, y - m_contentOffsetY);
    if (kind == VirtualKeyboard::Character) {
        emitKeyEvents(true);
    } else if (kind == VirtualKeyboard::Enter) {
        // Enter closes the keyboard, so its release comes while the keyboard slides out and is ignored; the
        // key-up goes with the key-down, or the input state would hold Enter down and no shortcut would
        // match.
        emitKeyEvents(true);
        emitKeyEvents(false);
        m_active->clearOutput();
        m_shown = false;
    }
}

void UIVirtualKeyboard::onRelease(float x, float y) {
    if (!m_active || isAnimating())
        return;
    UIElement::onRelease(x, y);
    emitKeyEvents(false);
    m_active->clearOutput();
}

void UIVirtualKeyboard::emitKeyEvents(bool pressed) {
    for (const VirtualKeyboard::KeyCode& code : m_active->output()) {
        if (code.key != 0) {
            InputState::Event event;
            event.kind = InputState::Event::KeyEvent;
            event.code = code.key;
            event.b = pressed ? 1.0f : 0.0f;
            event.timeNs = VirtualKeyboard::now();
            m_events.push_back(event);
        }
        if (!pressed && code.character != 0) {
            InputState::Event event;
            event.kind = InputState::Event::Character;
            event.code = code.character;
            event.timeNs = VirtualKeyboard::now();
            m_events.push_back(event);
        }
    }
}

// --- Drawing
// ---------------------------------------------------------------------------------------------------

void UIVirtualKeyboard::drawContent(renderer::Canvas& canvas) {
    if (!m_active)
        return;
    relayoutIfNeeded();
    const float w = width();
    const float h = height();
    canvas.currentTransform().translate(0.0f, h - m_slideOffset);
    m_shadow->drawRect(canvas, 0.0f, 0.0f, w, h);
    const std::uint32_t background = m_active->backgroundColor()->packed();
    canvas.beginPath();
    canvas.setBrush(renderer::canvas::Brush::solid(background));
    canvas.setPen(renderer::canvas::Pen(background, 1.0f, renderer::canvas::Pen::Solid, 0, 0));
    if (MVScreen::instance()->width() > w)
        canvas.drawRoundRect({0.0f, 0.0f, w, h}, 5.0f, 5.0f);
    else
        canvas.drawRect({0.0f, 0.0f, w, h});
    canvas.endPath();
    canvas.currentTransform().translate(m_contentOffsetX, m_contentOffsetY);
    m_active->draw(canvas);
}

} // namespace F2
