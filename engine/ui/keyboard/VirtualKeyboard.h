#pragma once

#include "engine/renderer/Color.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace F2 {

struct VozThemeData;
namespace renderer {
class Canvas;
struct Sprite;
} // namespace renderer

// The model of one on-screen keyboard layout: rows of keys with one face per page, the shift and page state,
// the geometry for a given box, hit testing, the hover and press colour transitions of every key and the
// drawing of the keys. Coordinates are the keyboard's own: (0, 0) is its top-left corner. The element that
// shows the keyboard translates the canvas before draw() and subtracts its offset before press().
// Main thread only.
class VirtualKeyboard {
public:
    // Shared so that copies of a key see the same cells; operations assign the colour stored in a cell.
    using ColorCell = std::shared_ptr<Color>;

    enum KeyKind : int { Character = 0, PageSwitch = 1, Shift = 2, Enter = 3 };
    // Indexes of ColorSet::states and values of Key::visualState.
    enum VisualState : int { Normal = 0, Disabled = 1, Hovered = 2, Pressed = 3 };

    // One output of a key: an engine key code and a Unicode code point, each 0 for none.
    struct KeyCode {
        std::int32_t key = 0;
        std::int32_t character = 0;
        bool operator==(const KeyCode&) const = default;
    };

    // What a key shows and types on one page. A label containing "keyboard:" names an atlas image.
    struct Face {
        std::string label;
        std::string shiftedLabel;
        std::vector<KeyCode> outputs;
        std::vector<KeyCode> shiftedOutputs;
    };

    // Where a face's labels are drawn, computed by placeKeys and scaled by fitScale.
    struct FaceLayout {
        float labelX = 0.0f;
        float labelY = 0.0f;
        float shiftedLabelX = 0.0f;
        float shiftedLabelY = 0.0f;
        // Atlas images, not owned (the atlas manager keeps them); null for text labels.
        const renderer::Sprite* labelImage = nullptr;
        const renderer::Sprite* shiftedLabelImage = nullptr;
        float labelImageScale = 1.0f;
        float shiftedLabelImageScale = 1.0f;
    };

    // The colour of one part of a key in one state: a palette group of the theme and per keyboard style
    // ("normal", "dark", "light") the factors for red, green and blue and for alpha.
    struct StateColor {
        ColorCell colour = std::make_shared<Color>();
        int group = 0;
        std::unordered_map<std::string, float> rgbFactor;
        std::unordered_map<std::string, float> alphaFactor;
    };

    // The colours of a key's background or label: one per state, the one drawn now and the running
    // transition between two of them.
    struct ColorSet {
        StateColor states[4];
        ColorCell current = std::make_shared<Color>();
        ColorCell from = std::make_shared<Color>();
        ColorCell to = std::make_shared<Color>();
        // 0..1 while a transition runs or after it ended; -1 before any was started.
        float progress = -1.0f;

        // Moves the transition on by `step` (of 0..1) and writes the blend into current.
        void advance(float step);
        // A transition from the colour drawn now to the colour of `state`.
        void startTransition(int state);
    };

    struct Key {
        std::unordered_map<int, Face> faces;
        int page = 0;
        int targetPage = 0;
        float width = 0.0f;
        float marginLeft = 0.0f;
        float marginRight = 0.0f;
        float insetLeft = 0.0f;
        float insetRight = 0.0f;
        float labelOffsetY = 0.0f;
        // Negative values are pixels.
        float fontSize = 0.0f;
        float radiusX = 0.0f;
        float radiusY = 0.0f;
        bool enabled = false;
        KeyKind kind = Character;
        ColorSet background;
        ColorSet text;
        // A shift key while shift is on: it keeps the pressed colours and ignores hover.
        bool latched = false;
        float left = std::numeric_limits<float>::infinity();
        float top = std::numeric_limits<float>::infinity();
        float right = -std::numeric_limits<float>::infinity();
        float bottom = -std::numeric_limits<float>::infinity();
        std::unordered_map<int, FaceLayout> faceLayouts;
        int visualState = Normal;

        // The face of a page, created empty when missing.
        Face& face(int page);
        bool removeFace(int page);
        // Both colour sets show the `from` state's colour and head for the `to` state's; visualState = to.
        void jumpToState(int from, int to);
        // Whether the key has a face and a face layout for its current page.
        bool hasCurrentFace() const;
        bool contains(float x, float y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    };

    struct Row {
        std::vector<Key> keys;
        float height = 0.0f;
        float gapBefore = 0.0f;
        float gapAfter = 0.0f;
    };

    VirtualKeyboard();
    VirtualKeyboard(const VirtualKeyboard&) = delete;
    VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

    // The clock of the colour transitions and of the keyboard element: steady nanoseconds. Tests install
    // one they drive; null restores the steady clock.
    static std::int64_t now();
    static void setClock(std::function<std::int64_t()> clock);

    // The two layouts of the program; a null keyboard is logged and left alone.
    static void buildLetters(VirtualKeyboard* keyboard);
    static void buildNumeric(VirtualKeyboard* keyboard);
    // Twelve colours, three groups of four states, from the theme: index 0 for key backgrounds, 1 for labels.
    static std::array<Color, 12> themePalette(const VozThemeData& theme, int index);
    // Recomputes every state colour from the theme's palettes and keyboard style; null does nothing.
    void applyTheme(const VozThemeData* theme);

    void clearRows();
    // Null, logged, when out of range.
    Key* keyAt(std::size_t row, std::size_t index);

    // Places the keys for a box, centres every row on the widest and scales the result into the box. False
    // when the keys cannot be placed (no font, empty box, no rows).
    bool layout(float width, float height);
    bool placeKeys(float width, float height);
    void fitScale(float width, float height);
    // The largest row extent from the keyboard's left margin to the right margin of the row's last key.
    float widestRow() const;
    static float fitFactor(float width, float height, float contentWidth, float contentHeight);

    // Hit test: empties the pending output, and for a hit flashes the key and carries it out (character,
    // page switch, shift, enter). Returns the kind of the key hit, or -1.
    int press(float x, float y);
    void clearOutput() { m_output.clear(); }
    void setShift(bool on);
    void setPage(int page);

    // Once per frame: hover states (pointer in keyboard coordinates) and colour transitions. Whether a
    // colour that is drawn changed.
    bool update(float pointerX, float pointerY);
    void draw(renderer::Canvas& canvas);

    float scale() const { return m_scale; }
    float scaledWidth() const { return m_scaledWidth; }
    float scaledHeight() const { return m_scaledHeight; }
    bool fullWidth() const { return m_fullWidth; }
    bool dockable() const { return m_dockable; }
    bool compact() const { return m_compact; }
    bool shiftOn() const { return m_shiftOn; }
    float transitionSpeed() const { return m_transitionSpeed; }
    const ColorCell& backgroundColor() const { return m_backgroundColor; }
    const std::vector<KeyCode>& output() const { return m_output; }
    std::vector<Row>& rows() { return m_rows; }
    const std::vector<Row>& rows() const { return m_rows; }

    float marginLeft = 0.0f;
    float marginRight = 0.0f;
    float marginTop = 0.0f;
    float marginBottom = 0.0f;

private:
    // Clears the rows and sets what both builders set before they add keys.
    void prepareBuild(bool compact, bool dockable, float left, float right, float top, float bottom);
    float rowExtent(const Row& row) const;

    float m_transitionSpeed = 1.0f;
    float m_scale = 1.0f;
    float m_scaledWidth = 0.0f;
    float m_scaledHeight = 0.0f;
    ColorCell m_backgroundColor = std::make_shared<Color>();
    std::vector<Row> m_rows;
    std::int64_t m_lastUpdate = 0;
    std::vector<KeyCode> m_output;
    bool m_compact = false;
    bool m_shiftOn = false;
    bool m_fullWidth = true;
    bool m_dockable = false;
};

} // namespace F2
