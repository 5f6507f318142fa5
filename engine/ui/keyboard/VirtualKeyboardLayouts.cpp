// The two built-in layouts: the letter keyboard with its symbol page, and the numeric pad.
#include "engine/base/Logger.h"
#include "engine/text/UString.h"
#include "engine/ui/keyboard/VirtualKeyboard.h"
#include "engine/ui/widgets/InputState.h"

#include <array>
#include <initializer_list>

namespace F2 {

namespace {

using Key = VirtualKeyboard::Key;
using KeyCode = VirtualKeyboard::KeyCode;
using Face = VirtualKeyboard::Face;
using StateColor = VirtualKeyboard::StateColor;

constexpr Color kKeyboardBackground{0xeb, 0xee, 0xf0, 0xff};
constexpr Color kKeyBackground{0xc5, 0xc8, 0xc9, 0xff};
constexpr Color kKeyLabel{0x38, 0x3f, 0x45, 0xff};

constexpr const char* kShiftImage = "keyboard:key_shift";
constexpr const char* kDeleteImage = "keyboard:key_delete";
constexpr const char* kEnterImage = "keyboard:key_enter";

// Factors per keyboard style, in the order of kStyles.
constexpr const char* kStyles[3] = {"normal", "dark", "light"};
struct Factor {
    float rgb;
    float alpha;
};
using StyleFactors = std::array<Factor, 3>;

constexpr StyleFactors all(float rgb, float alpha) {
    return {Factor{rgb, alpha}, Factor{rgb, alpha}, Factor{rgb, alpha}};
}

// Every key's background: hovered and pressed lighten per style, disabled is transparent.
constexpr std::array<StyleFactors, 4> kBackgroundFactors = {
    all(1.0f, 1.0f), all(1.0f, 0.0f),
    StyleFactors{Factor{1.2f, 1.3f}, Factor{1.0f, 1.0f}, Factor{1.0f, 0.3f}},
    StyleFactors{Factor{1.2f, 1.3f}, Factor{1.0f, 1.0f}, Factor{1.0f, 0.3f}}};
// Added to the background of the shift, backspace and page-switch keys.
constexpr std::array<StyleFactors, 4> kSpecialDeltas = {
    StyleFactors{Factor{0.3f, 0.0f}, Factor{0.5f, 0.0f}, Factor{-0.2f, 0.1f}}, all(0.0f, 0.0f),
    StyleFactors{Factor{0.4f, 0.0f}, Factor{0.3f, 0.0f}, Factor{-0.3f, 0.1f}},
    StyleFactors{Factor{0.4f, 0.0f}, Factor{0.9f, 0.0f}, Factor{-0.3f, 0.1f}}};
constexpr std::array<StyleFactors, 4> kLabelFactors = {all(4.0f, 4.0f), all(4.0f, 0.0f), all(4.0f, 4.0f),
                                                       all(4.0f, 4.0f)};

void setFactors(StateColor& state, const StyleFactors& factors) {
    for (std::size_t i = 0; i < 3; ++i) {
        state.rgbFactor[kStyles[i]] = factors[i].rgb;
        state.alphaFactor[kStyles[i]] = factors[i].alpha;
    }
}

void addFactors(StateColor& state, const StyleFactors& deltas) {
    for (std::size_t i = 0; i < 3; ++i) {
        state.rgbFactor[kStyles[i]] += deltas[i].rgb;
        state.alphaFactor[kStyles[i]] += deltas[i].alpha;
    }
}

void fillColors(VirtualKeyboard::ColorSet& set, Color colour, const std::array<StyleFactors, 4>& factors) {
    for (int s = 0; s < 4; ++s) {
        *set.states[s].colour = colour;
        setFactors(set.states[s], factors[static_cast<std::size_t>(s)]);
    }
    *set.current = colour;
}

std::int32_t codePoint(const std::string& text) {
    const std::u32string points = UString::fromUtf8(text).toUtf32();
    return points.empty() ? 0 : static_cast<std::int32_t>(points.front());
}

// A key typing its label, with an optional shifted label that types itself.
Face typing(const std::string& label, const std::string& shifted = {}) {
    Face face;
    face.label = label;
    face.outputs = {KeyCode{0, codePoint(label)}};
    if (!shifted.empty()) {
        face.shiftedLabel = shifted;
        face.shiftedOutputs = {KeyCode{0, codePoint(shifted)}};
    }
    return face;
}

// A key whose label differs from what it types.
Face showing(const std::string& label, std::vector<KeyCode> outputs) {
    Face face;
    face.label = label;
    face.outputs = std::move(outputs);
    return face;
}

const KeyCode kBackspace{InputState::KeyBackspace, 0};
const KeyCode kSpace{InputState::KeySpace, 32};
const KeyCode kEnter{InputState::KeyEnter, 0};

struct KeyTemplate {
    float width;
    float labelOffsetY;
    float fontSize;
};

// Appends the keys row by row (rows of rowSizes keys: height 35, 2 before each row, 2 after the last).
void addKeys(VirtualKeyboard& keyboard, const std::vector<std::vector<Face>>& pages,
             std::initializer_list<std::size_t> rowSizes, const KeyTemplate& common) {
    auto sizes = rowSizes.begin();
    VirtualKeyboard::Row row;
    const std::size_t count = pages.front().size();
    for (std::size_t i = 0; i < count; ++i) {
        Key key;
        for (std::size_t page = 0; page < pages.size(); ++page)
            key.face(static_cast<int>(page)) = pages[page][i];
        key.width = common.width;
        key.marginLeft = 1.0f;
        key.marginRight = 1.0f;
        key.fontSize = common.fontSize;
        key.radiusX = 3.0f;
        key.radiusY = 3.0f;
        key.labelOffsetY = common.labelOffsetY;
        key.enabled = true;
        key.kind = VirtualKeyboard::Character;
        fillColors(key.background, kKeyBackground, kBackgroundFactors);
        fillColors(key.text, kKeyLabel, kLabelFactors);
        row.keys.push_back(key);
        if (sizes != rowSizes.end() && row.keys.size() == *sizes) {
            row.height = 35.0f;
            row.gapBefore = 2.0f;
            row.gapAfter = 0.0f;
            keyboard.rows().push_back(std::move(row));
            row = VirtualKeyboard::Row();
            ++sizes;
        }
    }
    if (!keyboard.rows().empty())
        keyboard.rows().back().gapAfter = 2.0f;
}

void makeSpecial(Key& key) {
    for (int s = 0; s < 4; ++s)
        addFactors(key.background.states[s], kSpecialDeltas[static_cast<std::size_t>(s)]);
}

void setLabelFactors(Key& key, float rgb, float alpha) {
    for (StateColor& state : key.text.states)
        setFactors(state, all(rgb, alpha));
}

void makeEnter(Key& key) {
    key.kind = VirtualKeyboard::Enter;
    key.labelOffsetY = 0.0f;
    for (int s = 2; s < 4; ++s)
        setFactors(key.background.states[s], all(1.0f, 0.8f));
    for (StateColor& state : key.background.states)
        state.group = 1;
    for (StateColor& state : key.text.states)
        state.group = 2;
    setLabelFactors(key, 4.0f, 4.0f);
}

void makeBackspace(Key& key) {
    key.labelOffsetY = 0.0f;
    makeSpecial(key);
    setLabelFactors(key, 1.0f, 1.0f);
}

} // namespace

void VirtualKeyboard::prepareBuild(bool compact, bool dockable, float left, float right, float top,
                                   float bottom) {
    clearRows();
    m_transitionSpeed = 10.0f;
    *m_backgroundColor = kKeyboardBackground;
    m_compact = compact;
    m_fullWidth = false;
    m_dockable = dockable;
    marginLeft = left;
    marginRight = right;
    marginTop = top;
    marginBottom = bottom;
}

void VirtualKeyboard::buildLetters(VirtualKeyboard* keyboard) {
    if (!keyboard) {
        getLogger().error("keyboard == 0");
        return;
    }
    std::vector<Face> letters;
    for (const char c : std::string("qwertyuiopasdfghjkl")) {
        const std::string lower(1, c);
        letters.push_back(typing(lower, std::string(1, static_cast<char>(c - 'a' + 'A'))));
    }
    letters.push_back(showing(kShiftImage, {}));
    for (const char c : std::string("zxcvbnm"))
        letters.push_back(typing(std::string(1, c), std::string(1, static_cast<char>(c - 'a' + 'A'))));
    letters.push_back(showing(kDeleteImage, {kBackspace}));
    letters.push_back(showing("?123", {}));
    letters.push_back(showing("", {kSpace}));
    letters.push_back(typing(".", ","));
    Face enter = showing(kEnterImage, {kEnter});
    enter.shiftedOutputs = {kEnter};
    letters.push_back(enter);

    std::vector<Face> symbols;
    for (const char* label : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"})
        symbols.push_back(typing(label));
    symbols.push_back(showing("\u2212", {KeyCode{0, '-'}}));
    for (const char* label : {"/", ":", ";", "(", ")", "$", "@", "\""})
        symbols.push_back(typing(label));
    // The shift key's place; its symbol face is removed below.
    symbols.push_back(Face());
    for (const char* label : {"~", ",", "?", "!", "'", "%", "+"})
        symbols.push_back(typing(label));
    symbols.push_back(showing(kDeleteImage, {kBackspace}));
    symbols.push_back(showing("ABC", {}));
    symbols.push_back(showing("", {kSpace}));
    symbols.push_back(typing("."));
    symbols.push_back(showing(kEnterImage, {kEnter}));

    VirtualKeyboard& k = *keyboard;
    k.prepareBuild(false, false, 2.0f, 2.0f, 1.0f, 1.0f);
    addKeys(k, {letters, symbols}, {10, 9, 9, 4}, KeyTemplate{55.0f, -2.0f, -23.0f});

    if (Key* shift = k.keyAt(2, 0)) {
        shift->kind = Shift;
        shift->labelOffsetY = 0.0f;
        shift->width = 55.0f + 28.5f - 14.25f;
        shift->marginRight = 1.0f + 14.25f;
        shift->removeFace(1);
        makeSpecial(*shift);
        setLabelFactors(*shift, 1.0f, 1.0f);
        shift->text.states[Pressed].group = 1;
    }
    if (Key* backspace = k.keyAt(2, 8)) {
        const float w = 55.0f + 28.5f;
        backspace->width = w - w / 4.0f;
        backspace->marginLeft = 1.0f + w / 4.0f;
        makeBackspace(*backspace);
    }
    if (Key* pageSwitch = k.keyAt(3, 0)) {
        pageSwitch->kind = PageSwitch;
        pageSwitch->targetPage = 1;
        pageSwitch->fontSize = -18.0f;
        pageSwitch->width = 55.0f + 57.0f;
        makeSpecial(*pageSwitch);
    }
    if (Key* space = k.keyAt(3, 1))
        space->width = 55.0f + 199.5f;
    if (Key* enterKey = k.keyAt(3, 3)) {
        makeEnter(*enterKey);
        enterKey->width = 55.0f + 85.5f;
    }
}

void VirtualKeyboard::buildNumeric(VirtualKeyboard* keyboard) {
    if (!keyboard) {
        getLogger().error("keyboard == 0");
        return;
    }
    std::vector<Face> keys;
    for (const char* label : {"1", "2", "3", ".", "4", "5", "6", "+", "7", "8", "9"})
        keys.push_back(typing(label));
    keys.push_back(showing("\u2212", {KeyCode{0, '-'}}));
    keys.push_back(typing("0"));
    keys.push_back(showing(kEnterImage, {kEnter}));
    keys.push_back(showing(kDeleteImage, {kBackspace}));

    VirtualKeyboard& k = *keyboard;
    k.prepareBuild(true, true, 3.0f, 3.0f, 2.0f, 2.0f);
    addKeys(k, {keys}, {4, 4, 4, 3}, KeyTemplate{35.0f, -1.0f, -17.0f});

    if (Key* enter = k.keyAt(3, 1)) {
        makeEnter(*enter);
        enter->insetLeft = 22.0f;
        enter->insetRight = 22.0f;
        enter->width = 35.0f + 37.0f;
    }
    if (Key* backspace = k.keyAt(3, 2)) {
        makeBackspace(*backspace);
        backspace->insetLeft = 6.0f;
        backspace->insetRight = 6.0f;
    }
}

} // namespace F2
