#pragma once

#include "engine/base/Signal.h"
#include "engine/renderer/Color.h"
#include "engine/renderer/canvas/RectF.h"
#include "engine/text/UString.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/widgets/ITextAnimation.h"
#include "engine/ui/widgets/InputElement.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace F2 {

class AttributeRegistry;
class MVPlatformIME;
class TextInputMask;
class UILayout;
namespace validation {
template <class Text> class IPreprocessor;
}

// The input kinds of setInputType: the preprocessing, validation and password mode each sets up.
enum class TextBoxInputType : std::int32_t {
    Text = 0,
    Numeric = 1,
    Fractional = 2,
    Email = 3,
    Phone = 4,
    PhoneLocal = 5,
    Password = 6,
};

// The one-line and multi-line text input (markup "textbox"). The text is held as code points; every change
// passes the box's validation flow (preprocessor and validator) and its optional input mask; the caret and
// the selection move by keys, pointer and code; one level of undo. The owner hears of user edits through
// changeCallback and textChanged, of the end of editing through editingFinished. It draws its focus
// background, text or hint, selection and blinking caret, keeps the caret in view by scrolling its text, and
// while focused tells the platform where text input goes; a press in on-screen keyboard mode opens the
// keyboard. Main thread only.
class UITextBox : public UIElement, public ui::InputElement {
public:
    static constexpr int kKind = 2;
    // What made the undo snapshot.
    enum UndoKind : std::int32_t {
        UndoCut = 0,
        UndoBackspace = 1,
        UndoDelete = 2,
        UndoTyping = 3,
        UndoPaste = 4,
        UndoNone = 5,
    };
    // The validation flow: 1 preprocess, 2 validate, 3 preprocess then validate, 4 validate then preprocess.
    enum Flow : std::int32_t {
        FlowNone = 0,
        FlowPreprocess = 1,
        FlowValidate = 2,
        FlowPreprocessValidate = 3,
        FlowValidatePreprocess = 4
    };
    // The keyboard kinds handed to the on-screen keyboard.
    enum InputKind : std::int32_t { KindText = 0, KindPassword = 1, KindEmail = 2, KindNumeric = 3 };
    static constexpr char16_t kDefaultMaskCharacter = u'\u2022';
    static constexpr std::int32_t kScrollHandlerKey = 100;
    static constexpr std::int32_t kKeyboardHandlerKey = 100;

    UITextBox();
    ~UITextBox() override;

    // The class record under "textbox" with the attribute table; once.
    static void registerClass();
    static AttributeRegistry& attributeTable();
    // A layout every new box is built from when it has a source; empty unless the program sets one.
    static UILayout& sharedLayout();

    // --- Text and selection
    // Replaces the text through the validation flow, the length limit and the mask; the caret goes to the
    // end. Tells neither changeCallback nor textChanged.
    void setText(const UString& text) override;
    void setTextLocKey(const std::string& key) override;
    // UTF-8 of the text (the raw form with a mask).
    std::string text() override;
    const UString& utf16Text() const { return m_text; }
    const std::u32string& codePoints() const { return m_codePoints; }
    // The text shown: the text, a row of mask characters in password mode, or the mask's display form.
    UString displayedText() const;
    // An empty text, then changeCallback and textChanged.
    void clear();
    bool isEmpty() const { return m_codePoints.empty() && m_compositionText.isEmpty(); }
    std::uint32_t caret() const { return m_caret; }
    std::int32_t selectionExtent() const { return m_selectionExtent; }
    void setCaretPosition(std::uint32_t index);
    void clearSelection();
    // [start, end) in code points.
    std::pair<std::uint32_t, std::uint32_t> selectionRange() const;
    // Anchor a, caret b (both clamped).
    void setSelection(std::uint32_t a, std::uint32_t b);
    UString selectedText() override;
    // The number of code points removed.
    std::uint32_t deleteSelection();
    // Whether inserting the text in place of the selection gives a candidate the validation flow and the
    // mask accept.
    bool canInsertText(const UString& text);
    bool canInsertCharacter(char32_t c);
    // Numeric filter, check, then the text in place of the selection.
    void insertText(const UString& text);
    void insertTextAt(UString text, std::uint32_t index);

    // --- Configuration
    std::shared_ptr<validation::IValidator> validator() override { return m_validator; }
    std::shared_ptr<validation::IValidator> effectiveValidator() override { return m_validator; }
    void setValidator(std::shared_ptr<validation::IValidator> validator) override;
    void setPreprocessor(std::shared_ptr<const validation::IPreprocessor<UString>> preprocessor);
    const std::shared_ptr<const validation::IPreprocessor<UString>>& preprocessor() const {
        return m_preprocessor;
    }
    void setFlowMode(int mode) override { m_flowMode = mode; }
    int getFlowMode() override { return m_flowMode; }
    void setEditable(bool editable) { m_isEditable = editable; }
    bool isEditable() const { return m_isEditable; }
    // The display follows at once, so that a password already typed never shows.
    void setPassword(bool password);
    bool isPassword() const { return m_password; }
    void setNumericFlag(bool numeric) { m_isNumeric = numeric; }
    bool isNumericFlag() const { return m_isNumeric; }
    // Set by the flag or by a numeric validator.
    bool isNumeric() const;
    void setMaxLength(std::uint32_t length) { m_maxLength = length; }
    std::uint32_t maxLength() const { return m_maxLength; }
    // A non-empty pattern makes or re-patterns the mask, an empty one drops it; the display follows.
    void setInputMask(const std::string& pattern);
    bool hasInputMask() const { return m_inputMask != nullptr; }
    const TextInputMask* inputMask() const { return m_inputMask.get(); }
    void setInputType(TextBoxInputType type);
    // The keyboard kind for the on-screen keyboard (InputKind).
    int textInputKind();
    void setSelectOnFocus(bool on) { m_selectOnFocus = on; }
    void setMaskCharacter(char16_t c) { m_maskCharacter = c; }

    // --- Editing commands (the global shortcuts call them); true when they acted.
    bool copy();
    bool paste();
    bool cut();
    bool canUndo() override { return !m_password; }
    bool undo() override;
    bool canRedo() override { return true; }
    bool redo() override;
    void selectAll() override;
    bool copyText() override { return copy(); }
    void pasteText() override { paste(); }
    bool cutText() override { return cut(); }
    void selectAllText() override { selectAll(); }
    // Clears the selection and emits editingFinished.
    void finishEditing();

    // --- Keys and typed characters, as the input state delivers them to the focused element.
    bool onKeyPress(int key) override;
    void onCharInput(std::uint32_t character) override;

    // --- Presentation
    // A localisation key when the tables know it, otherwise the hint text itself.
    void setHint(const std::string& hint);
    const UString& hint() const { return m_hint; }
    const std::string& hintKey() const { return m_hintKey; }
    std::string hintText();
    void setFocusBackground(const std::string& name);
    void setTextColor(Color c) { setDrawnValue(m_textColor, c); }
    Color textColor() const { return m_textColor; }
    void setCursorColor(Color c) { setDrawnValue(m_cursorColor, c); }
    Color cursorColor() const { return m_cursorColor; }
    void setFocusTextColor(Color c) { setDrawnValue(m_focusTextColor, c); }
    void setPlaceholderColor(Color c) { setDrawnValue(m_placeholderColor, c); }
    void setFocusPlaceholderColor(Color c) { setDrawnValue(m_focusPlaceholderColor, c); }
    Color effectiveFocusTextColor() const { return m_focusTextColor.value_or(m_textColor); }
    Color effectivePlaceholderColor() const;
    Color effectiveFocusPlaceholderColor() const;
    void setFitFontSize(float size) { setDrawnValue(m_fitFontSize, size); }
    void setCapsLockIndicator(const std::string& name) { setDrawnValue(m_capsLockIndicatorName, name); }
    void setVirtualKeyboardEnabled(bool on) { m_virtualKeyboard = on; }
    void setKeyboardType(int type) { m_keyboardType = type; }
    void setFocusOnPress(bool on) { m_focusOnPress = on; }
    void setVerticalTextAlignment(int alignment);
    // Sets the text (as setText) with an animation of the kind (see makeTextAnimation) from the text shown.
    void setTextAnimated(const UString& text, int kind, float durationMs,
                         renderer::canvas::PointF firstGap = {}, renderer::canvas::PointF secondGap = {});
    ITextAnimation* textAnimation() const { return m_textAnimation.get(); }
    // The text's offset that keeps the caret in view.
    std::pair<float, float> textOffset() const { return {m_offsetX, m_offsetY}; }
    // The box the text is shown in, in element coordinates.
    renderer::canvas::RectF textBox();
    std::int64_t lastEditTime() const { return m_lastEditTime; }

    // --- Pointer and the on-screen keyboard
    void moveCaretToPoint(float x, float y);
    // Hands the application core the box's keyboard kind and, for type 0, its rectangle.
    void updateTextInputArea();
    void openVirtualKeyboard();
    // In on-screen keyboard mode: a press on any of the elements opens the keyboard again while it slides
    // out.
    void installKeyboardHandlers(const std::vector<UIElement*>& elements);
    MVPlatformIME* imeConnection() const { return m_imeConnection; }

    // --- Element hooks
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;
    void writeJson(json::JsonStringBuilder& builder) override;
    void drawContent(renderer::Canvas& canvas) override;
    void beforeLayout() override;
    void afterLayout() override;
    void onUpdate() override;
    void onClick(float x, float y) override;
    void onPress(float x, float y) override;
    void onRelease(float x, float y) override;
    void onMove(float x, float y) override;
    void onPointerEnter(float x, float y) override;
    void onPointerLeave() override;
    void onFocusIn() override;
    void onFocusOut(bool self) override;
    UIElement* clone() override;
    void copyPropertiesFrom(UITextBox& other);

    // Called after every user edit, before textChanged.
    std::function<void(UITextBox*)> changeCallback;
    // The text as UTF-8 after user edits, undo, redo and clear.
    signal<void(std::string)> textChanged;
    // Enter in a one-line box, and the loss of the focus.
    signal<void()> editingFinished;
    // Paste with images on the clipboard and no text.
    std::function<void(const std::vector<std::uint8_t>&)> imagePasteCallback;

private:
    friend struct TextBoxAttributes;

    void saveUndoState(std::int32_t kind);
    void applyEditedText(const UString& text, std::uint32_t caret);
    void notifyChanged();
    // What the layout shows, after a change of the text, the password mode or the mask.
    void refreshDisplay();
    // The validator calls the candidate invalid.
    bool refuses(const UString& candidate);
    // The text as the validation flow leaves it; none when the validator refuses it.
    std::optional<UString> passFlow(const UString& text);
    // The layout holds every character of the text in display order (no mask, not cut for length).
    bool layoutCoversText();
    void moveCaretHorizontally(int key);
    void deleteByKey(int key);
    void moveCaretVertically(int key);
    void applyScrollOffset();
    void updateScrollHandler();
    void tellImeSelection(std::uint32_t a, std::uint32_t b);
    std::uint32_t toDisplay(std::uint32_t raw) const;
    TextLayout& placeholderLayout();
    void drawSelection(renderer::Canvas& canvas, const renderer::canvas::RectF& box);
    void drawCaret(renderer::Canvas& canvas, const renderer::canvas::RectF& box);
    void fitToWidth();
    void setTypeAttribute(std::string_view value);
    std::int64_t now() const;
    // The caret shows again from now.
    void restartBlink();
    // While focused, what is drawn from outside the box's own state: whether the window is active, the caps
    // lock. 0 unfocused.
    std::uint8_t outsideLook();

    // Editing state.
    std::uint32_t m_caret = 0;
    float m_preferredX = -1.0f;
    UString m_compositionText;
    std::int32_t m_selectionExtent = 0;
    char16_t m_maskCharacter = kDefaultMaskCharacter;
    bool m_selectOnFocus = false;
    std::int64_t m_lastEditTime = 0;
    std::int32_t m_flowMode = FlowNone;
    UString m_undoText;
    std::uint32_t m_undoCaret = 0;
    std::int32_t m_undoKind = UndoNone;
    MVPlatformIME* m_imeConnection = nullptr;
    bool m_pressing = false;
    std::u32string m_codePoints;
    UString m_text;
    std::uint32_t m_maxLength = 0;
    std::shared_ptr<validation::IValidator> m_validator;
    std::shared_ptr<const validation::IPreprocessor<UString>> m_preprocessor;
    bool m_isEditable = true;
    bool m_password = false;
    bool m_undoArmed = true;
    bool m_isNumeric = false;
    std::unique_ptr<TextInputMask> m_inputMask;
    std::unique_ptr<ITextAnimation> m_textAnimation;

    // Presentation.
    const renderer::Sprite* m_focusBackground = nullptr;
    std::string m_focusBackgroundName;
    UString m_hint;
    std::string m_hintKey;
    float m_fitFontSize = 0.0f;
    Color m_textColor{255, 255, 255, 255};
    Color m_cursorColor{255, 255, 255, 255};
    std::optional<float> m_focusAlpha;
    std::optional<Color> m_focusTextColor;
    std::optional<Color> m_placeholderColor;
    std::optional<Color> m_focusPlaceholderColor;
    std::unique_ptr<TextLayout> m_placeholderLayout;
    bool m_focusOnPress = true;
    bool m_verticalAlignmentSet = false;
    std::string m_capsLockIndicatorName;
    bool m_virtualKeyboard = true;
    std::int32_t m_keyboardType = 0;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    std::uint8_t m_seenOutsideLook = 0;
};

} // namespace F2
