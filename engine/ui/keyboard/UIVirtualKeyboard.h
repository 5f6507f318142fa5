#pragma once

#include "engine/ui/element/UIElement.h"
#include "engine/ui/widgets/InputState.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace F2 {

class MVPlatformIME;
class UIBoxShadow;
class VirtualKeyboard;
struct VozThemeData;

// The on-screen keyboard: an element the application core keeps outside the element tree and lays out,
// updates and draws on top of everything once per frame. It slides up from the bottom edge, shows the letter
// keyboard or the numeric pad, and turns presses on its keys into key and character events that it queues
// into the input state, so that they reach the focused text box exactly as a hardware keyboard's do. Every
// pointer event that reaches it is consumed; secondary touches are claimed before the keys see them.
// Main thread only.
class UIVirtualKeyboard : public UIElement {
public:
    // Indexes of the two layouts.
    enum LayoutIndex : int { Letters = 0, NumericPad = 1 };
    // Placement modes: 1 full width at the bottom with the content pushed up, 2 docked at the left edge,
    // 3 docked at the right edge, 4 centred at the bottom; 0 only before the first frame.
    enum Mode : int {
        ModeNone = 0,
        ModeFullWidth = 1,
        ModeDockedLeft = 2,
        ModeDockedRight = 3,
        ModeCentred = 4
    };
    // Keyboard types of the focused input.
    enum InputKind : int { KindText = 0, KindPassword = 1, KindEmail = 2, KindNumeric = 3 };

    UIVirtualKeyboard();
    ~UIVirtualKeyboard() override;

    // Selects the letters when no layout is active; when not shown, records the screen size, makes the
    // element visible and starts sliding in with shift off and page 0.
    void show();
    // The keyboard slides out (and is hidden once out).
    void hide() { m_shown = false; }
    // The numeric pad for KindNumeric, else the letters.
    void setKeyboardType(int type);
    // The input-method connection handed to text boxes: attaching one shows the keyboard, detaching hides it;
    // the text, the selection and the handlers go nowhere, since the keys travel through the input state.
    MVPlatformIME* ime() const { return m_ime.get(); }
    void setMode(int mode);
    // Once per frame after setMode: layout, hover colours, and the slide and push offsets.
    void update();
    // Hands the queued key events to the input state (the frame loop calls it before drawing).
    void flushEvents();

    bool isShown() const { return m_shown; }
    // Sliding in or out.
    bool isAnimating() const;
    // The numeric pad docked at an edge.
    bool isDocked() const;
    float pushOffset() const { return m_pushOffset; }

    int mode() const { return m_mode; }
    float slideOffset() const { return m_slideOffset; }
    float targetHeight() const { return m_targetHeight; }
    // Where the keyboard's (0, 0) lies in the element.
    float contentOffsetX() const { return m_contentOffsetX; }
    float contentOffsetY() const { return m_contentOffsetY; }
    VirtualKeyboard* activeKeyboard() const { return m_active; }
    int activeIndex() const { return m_activeIndex; }
    VirtualKeyboard& keyboard(LayoutIndex layout) const { return *m_models[layout]; }
    const std::vector<InputState::Event>& pendingEvents() const { return m_events; }

    void drawContent(renderer::Canvas& canvas) override;
    void afterLayout() override;
    void onPress(float x, float y) override;
    void onRelease(float x, float y) override;

private:
    void selectKeyboard(int index);
    void relayoutIfNeeded();
    void placeHorizontally();
    void centreContent();
    void emitKeyEvents(bool pressed);

    std::array<std::unique_ptr<VirtualKeyboard>, 2> m_models;
    VirtualKeyboard* m_active = nullptr;
    std::unique_ptr<MVPlatformIME> m_ime;
    std::unique_ptr<UIBoxShadow> m_shadow;
    std::shared_ptr<IElementHandler> m_gestures;
    float m_screenWidth = 0.0f;
    float m_screenHeight = 0.0f;
    float m_laidOutWidth = 0.0f;
    float m_laidOutHeight = 0.0f;
    float m_slideOffset = 0.0f;
    float m_pushOffset = 0.0f;
    float m_targetHeight = 0.0f;
    bool m_shown = false;
    bool m_fullWidth = false;
    float m_contentOffsetX = 0.0f;
    float m_contentOffsetY = 0.0f;
    int m_activeIndex = 0;
    std::vector<InputState::Event> m_events;
    std::int64_t m_lastTick = 0;
    const VozThemeData* m_lastTheme = nullptr;
    int m_mode = ModeNone;
};

} // namespace F2
