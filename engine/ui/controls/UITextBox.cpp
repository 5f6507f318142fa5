// The text box's editing model: the text through the validation flow, the caret and the selection, keys and
// typed characters, the clipboard and undo.
#include "engine/ui/controls/UITextBox.h"

#include "engine/renderer/TextLayout.h"
#include "engine/text/CharacterClasses.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/ConstantProvider.h"
#include "engine/ui/controls/NumericValidator.h"
#include "engine/ui/controls/TextExtractor.h"
#include "engine/ui/controls/TextInputMask.h"
#include "engine/ui/controls/Validation.h"
#include "engine/ui/element/UIEnvironment.h"
#include "engine/ui/layout/TextSelectionManager.h"
#include "engine/ui/widgets/InputState.h"
#include "engine/ui/widgets/MVPlatformIME.h"
#include "engine/ui/widgets/TabRecord.h"

#include <algorithm>

namespace F2 {

namespace {

// The key that makes the arrows, Backspace and Delete work by words; Alt on the touch platforms, which this
// program never runs on.
constexpr std::int32_t kWordModifierKey = InputState::KeyControl;

bool keyHeld(std::int32_t code) {
    return InputState::instance().isKeyHeld(code);
}

std::size_t heldCount() {
    return InputState::instance().pressedKeys().size();
}

// Held keys are `key` and nothing else but, optionally, Shift.
bool aloneOrWithShift(std::int32_t key) {
    const std::size_t n = heldCount();
    return keyHeld(key) && (n == 1 || (n == 2 && keyHeld(InputState::KeyShift)));
}

std::u32string withoutCharacters(std::u32string text, std::u32string_view characters) {
    text.erase(std::remove_if(text.begin(), text.end(),
                              [&](char32_t c) { return characters.find(c) != std::u32string_view::npos; }),
               text.end());
    return text;
}

// Installs, once, the editing operations the global undo, redo and select-all shortcuts run on the focused
// text-input element.
void installShortcutEditing() {
    static const bool installed = [] {
        TextSelectionManager::setTextBoxEditing([](UIElement* element, int operation) {
            auto* input = dynamic_cast<ui::InputElement*>(element);
            if (!input)
                return;
            if (operation == 0)
                input->undo();
            else if (operation == 1)
                input->redo();
            else
                input->selectAll();
        });
        return true;
    }();
    (void)installed;
}

} // namespace

// --- Construction
// ----------------------------------------------------------------------------------------------

UITextBox::UITextBox() {
    m_kind = kKind;
    registerTrackedDrawing<UITextBox>();
    setWidth(430.0f);
    setHeight(50.0f);
    const Margins margins = textMargins();
    setTextMargins(20.0f, margins.top, 20.0f, margins.bottom);
    textLayout().setUseWordList(false);
    installShortcutEditing();
    UILayout& layout = sharedLayout();
    if (!layout.source().empty())
        UIBuilder::instance()->build(this, layout);
}

UITextBox::~UITextBox() {
    if (m_imeConnection)
        m_imeConnection->detach(this);
}

UILayout& UITextBox::sharedLayout() {
    static UILayout* layout = new UILayout();
    return *layout;
}

std::int64_t UITextBox::now() const {
    return UIEnvironment::current().elapsedMs();
}

void UITextBox::restartBlink() {
    m_lastEditTime = now();
    invalidateDrawing();
}

// --- Text
// ------------------------------------------------------------------------------------------------------

bool UITextBox::refuses(const UString& candidate) {
    const validation::ValidationResult result =
        validation::validateText(std::make_shared<validation::TextExtractor>(this),
                                 std::make_shared<validation::ConstantProvider>(candidate), m_validator);
    return result.status == validation::StatusInvalid;
}

std::optional<UString> UITextBox::passFlow(const UString& text) {
    std::optional<UString> processed;
    const bool preprocessFirst = m_flowMode == FlowPreprocess || m_flowMode == FlowPreprocessValidate;
    if (preprocessFirst && m_preprocessor)
        processed = m_preprocessor->process(text);
    if (m_flowMode == FlowValidate || m_flowMode == FlowPreprocessValidate ||
        m_flowMode == FlowValidatePreprocess) {
        if (refuses(processed.value_or(text)))
            return std::nullopt;
        if (m_flowMode == FlowValidatePreprocess && m_preprocessor)
            processed = m_preprocessor->process(text);
    }
    return processed.value_or(text);
}

void UITextBox::setText(const UString& text) {
    const std::optional<UString> accepted = passFlow(text);
    if (!accepted)
        return;
    m_textAnimation.reset();
    if (*accepted == m_text)
        return;
    m_codePoints = accepted->toUtf32();
    if (m_maxLength != 0 && m_codePoints.size() > m_maxLength) {
        m_codePoints.resize(m_maxLength);
        m_text = UString::fromUtf32(m_codePoints);
    } else {
        m_text = *accepted;
    }
    if (m_inputMask) {
        m_codePoints = m_inputMask->apply(m_codePoints, false);
        m_text = UString::fromUtf32(m_codePoints);
    }
    refreshDisplay();
    invalidateDrawing();
    m_caret = static_cast<std::uint32_t>(m_codePoints.size());
    m_selectionExtent = 0;
    applyScrollOffset();
    tellImeSelection(m_caret, m_caret);
    m_compositionText.clear();
    updateScrollHandler();
    if (m_imeConnection)
        m_imeConnection->setText(m_text);
}

void UITextBox::setTextAnimated(const UString& text, int kind, float durationMs,
                                renderer::canvas::PointF firstGap, renderer::canvas::PointF secondGap) {
    std::unique_ptr<ITextAnimation> animation =
        makeTextAnimation(*this, kind, durationMs, displayedText(), text, firstGap, secondGap);
    setText(text);
    m_textAnimation = std::move(animation);
    invalidateDrawing();
}

UString UITextBox::displayedText() const {
    if (m_password)
        return UString(static_cast<int>(m_codePoints.size()), m_maskCharacter);
    if (m_inputMask)
        return UString::fromUtf32(m_inputMask->apply(m_codePoints, true));
    return m_text;
}

void UITextBox::refreshDisplay() {
    UIElement::setText(displayedText());
}

void UITextBox::setTextLocKey(const std::string& key) {
    m_text.clear();
    UIElement::setTextLocKey(key);
}

std::string UITextBox::text() {
    return m_text.toUtf8();
}

void UITextBox::clear() {
    setText(UString());
    notifyChanged();
}

void UITextBox::notifyChanged() {
    if (changeCallback)
        changeCallback(this);
    textChanged.emit(m_text.toUtf8());
}

void UITextBox::setPassword(bool password) {
    if (m_password == password)
        return;
    m_password = password;
    refreshDisplay();
}

void UITextBox::setInputMask(const std::string& pattern) {
    if (pattern.empty())
        m_inputMask.reset();
    else if (m_inputMask)
        *m_inputMask = pattern;
    else
        m_inputMask = std::make_unique<TextInputMask>(pattern);
    if (m_inputMask) {
        m_codePoints = m_inputMask->apply(m_codePoints, false);
        m_text = UString::fromUtf32(m_codePoints);
        m_caret = std::min<std::uint32_t>(m_caret, static_cast<std::uint32_t>(m_codePoints.size()));
        m_selectionExtent = 0;
    }
    invalidateDrawing();
    refreshDisplay();
}

void UITextBox::setValidator(std::shared_ptr<validation::IValidator> validator) {
    m_validator = std::move(validator);
}

void UITextBox::setPreprocessor(std::shared_ptr<const validation::IPreprocessor<UString>> preprocessor) {
    m_preprocessor = std::move(preprocessor);
}

bool UITextBox::isNumeric() const {
    return m_isNumeric || dynamic_cast<const validation::validators::NumericValidator*>(m_validator.get());
}

// --- Caret and selection
// ---------------------------------------------------------------------------------------

void UITextBox::tellImeSelection(std::uint32_t a, std::uint32_t b) {
    if (m_imeConnection)
        m_imeConnection->setSelection(a, b);
}

void UITextBox::setCaretPosition(std::uint32_t index) {
    index = std::min(index, static_cast<std::uint32_t>(m_codePoints.size()));
    invalidateDrawing();
    m_selectionExtent = 0;
    m_caret = index;
    tellImeSelection(m_caret, m_caret);
    applyScrollOffset();
    updateScrollHandler();
    tellImeSelection(m_caret, m_caret);
}

void UITextBox::clearSelection() {
    setDrawnValue(m_selectionExtent, 0);
    tellImeSelection(m_caret, m_caret);
}

std::pair<std::uint32_t, std::uint32_t> UITextBox::selectionRange() const {
    const std::int64_t other = static_cast<std::int64_t>(m_caret) + m_selectionExtent;
    const auto a = static_cast<std::uint32_t>(std::max<std::int64_t>(0, other));
    return {std::min(a, m_caret), std::max(a, m_caret)};
}

void UITextBox::setSelection(std::uint32_t a, std::uint32_t b) {
    const auto n = static_cast<std::uint32_t>(m_codePoints.size());
    a = std::min(a, n);
    b = std::min(b, n);
    invalidateDrawing();
    m_caret = b;
    m_selectionExtent = static_cast<std::int32_t>(a) - static_cast<std::int32_t>(b);
    applyScrollOffset();
    tellImeSelection(a, b);
    TextSelectionManager::instance().clearSelection();
}

void UITextBox::selectAll() {
    setSelection(0, static_cast<std::uint32_t>(m_codePoints.size()));
}

UString UITextBox::selectedText() {
    if (m_password)
        return UString();
    const auto [start, end] = selectionRange();
    return UString::fromUtf32(m_codePoints.substr(start, end - start));
}

std::uint32_t UITextBox::deleteSelection() {
    if (m_selectionExtent == 0)
        return 0;
    std::uint32_t caret = m_caret;
    std::int64_t extent = m_selectionExtent;
    const auto n = static_cast<std::uint32_t>(m_codePoints.size());
    if (extent < 0) {
        caret = static_cast<std::uint32_t>(std::min<std::int64_t>(n, caret + extent));
        extent = -extent;
    }
    std::u32string copy = m_codePoints;
    copy.erase(std::min<std::size_t>(caret, copy.size()), static_cast<std::size_t>(extent));
    const UString candidate = UString::fromUtf32(copy);
    setText(candidate);
    const bool removed = m_text == candidate;
    if (removed)
        setCaretPosition(caret);
    invalidateDrawing();
    m_selectionExtent = 0;
    m_caret = std::min(m_caret, static_cast<std::uint32_t>(m_codePoints.size()));
    applyScrollOffset();
    updateScrollHandler();
    tellImeSelection(m_caret, m_caret);
    return removed ? static_cast<std::uint32_t>(extent) : 0;
}

// --- Edits
// ----------------------------------------------------------------------------------------------------

bool UITextBox::canInsertText(const UString& text) {
    const auto [start, end] = selectionRange();
    const std::u32string candidate =
        m_codePoints.substr(0, start) + text.toUtf32() + m_codePoints.substr(end);
    // A character the mask refuses would end the raw form there and drop what follows it.
    if (m_inputMask && !m_inputMask->accepts(candidate))
        return false;
    if (!m_validator || m_flowMode == FlowNone || m_flowMode == FlowPreprocess)
        return true;
    UString value = UString::fromUtf32(candidate);
    if (m_flowMode == FlowPreprocessValidate && m_preprocessor)
        value = m_preprocessor->process(value);
    return !refuses(value);
}

bool UITextBox::canInsertCharacter(char32_t c) {
    if (!isSupportedCodePoint(c) || c == 0x7F)
        return false;
    return canInsertText(UString::fromUtf32(std::u32string(1, c)));
}

void UITextBox::saveUndoState(std::int32_t kind) {
    m_undoText = m_text;
    m_undoCaret = m_caret;
    m_undoKind = kind;
    m_undoArmed = true;
}

void UITextBox::applyEditedText(const UString& text, std::uint32_t caret) {
    setText(text);
    if (m_text == text)
        setCaretPosition(caret);
}

void UITextBox::onCharInput(std::uint32_t character) {
    const char32_t c = character;
    if (dead() || !hasFocus() || !m_isEditable || !canInsertCharacter(c))
        return;
    // A full box takes nothing more: cutting the result to the limit would drop the text after the caret.
    const auto [start, end] = selectionRange();
    if (m_maxLength != 0 && m_codePoints.size() - (end - start) >= m_maxLength)
        return;
    if (m_undoKind != UndoTyping)
        saveUndoState(UndoTyping);
    deleteSelection();
    std::u32string edited = m_codePoints;
    edited.insert(std::min<std::size_t>(m_caret, edited.size()), 1, c);
    applyEditedText(UString::fromUtf32(edited), m_caret + 1);
    notifyChanged();
    restartBlink();
}

void UITextBox::insertTextAt(UString text, std::uint32_t index) {
    if (dead())
        return;
    std::u32string inserted = text.toUtf32();
    if (maxLines() < 2)
        inserted = withoutCharacters(withoutCharacters(inserted, U"\n"), U"\r");
    // Only what fits: cutting the whole result to the limit would drop the text after the insertion.
    if (m_maxLength != 0) {
        const std::size_t room = m_maxLength > m_codePoints.size() ? m_maxLength - m_codePoints.size() : 0;
        if (inserted.size() > room)
            inserted.resize(room);
    }
    index = std::min(index, static_cast<std::uint32_t>(m_codePoints.size()));
    std::u32string edited = m_codePoints;
    edited.insert(index, inserted);
    const UString candidate = UString::fromUtf32(edited);
    setText(candidate);
    if (m_text == candidate)
        setCaretPosition(index + static_cast<std::uint32_t>(inserted.size()));
    notifyChanged();
    restartBlink();
}

void UITextBox::insertText(const UString& text) {
    UString filtered = text;
    if (m_isNumeric)
        filtered = UString::fromUtf32(withoutCharacters(text.toUtf32(), U"\n\r "));
    if (!canInsertText(filtered))
        return;
    deleteSelection();
    insertTextAt(filtered, m_caret);
}

// --- Clipboard and undo
// ----------------------------------------------------------------------------------------

bool UITextBox::copy() {
    if (m_password || m_selectionExtent == 0)
        return false;
    UIEnvironment::current().setClipboardText(selectedText().toUtf8());
    return true;
}

bool UITextBox::cut() {
    // A box that cannot be edited keeps its text: the selection is copied only.
    if (!copy() || !m_isEditable)
        return false;
    m_undoText = m_text;
    m_undoCaret = m_caret;
    m_undoKind = UndoCut;
    m_undoArmed = true;
    deleteSelection();
    notifyChanged();
    return true;
}

bool UITextBox::paste() {
    if (dead() || !m_isEditable)
        return false;
    UIEnvironment& environment = UIEnvironment::current();
    const std::string clipboard = environment.clipboardText();
    if (!clipboard.empty()) {
        saveUndoState(UndoPaste);
        insertText(UString::fromUtf8(clipboard));
        m_preferredX = 0.0f;
        return true;
    }
    if (imagePasteCallback) {
        const std::vector<std::uint8_t> image = environment.clipboardImage();
        if (!image.empty()) {
            imagePasteCallback(image);
            return true;
        }
    }
    return false;
}

bool UITextBox::undo() {
    if (m_password)
        return false;
    const std::uint32_t caret = m_caret;
    m_undoArmed = false;
    UString former = m_undoText;
    m_undoText = m_text;
    setText(former);
    setCaretPosition(m_undoCaret);
    m_undoCaret = caret;
    m_undoKind = UndoNone;
    notifyChanged();
    return true;
}

bool UITextBox::redo() {
    if (m_password || m_undoArmed)
        return false;
    undo();
    m_undoArmed = true;
    return true;
}

void UITextBox::finishEditing() {
    clearSelection();
    editingFinished.emit();
}

// --- Keys
// ------------------------------------------------------------------------------------------------------

bool UITextBox::onKeyPress(int key) {
    switch (key) {
    case InputState::KeyEscape:
        if (TabRecord::navigate(this, key))
            return true;
        removeFocus();
        break;
    case InputState::KeyEnter:
        if (maxLines() < 2)
            finishEditing();
        if (TabRecord::navigate(this, key))
            return true;
        break;
    case InputState::KeyUp:
    case InputState::KeyDown:
        moveCaretVertically(key);
        break;
    case InputState::KeyLeft:
    case InputState::KeyRight:
        moveCaretHorizontally(key);
        break;
    case InputState::KeyHome:
    case InputState::KeyEnd:
        if (aloneOrWithShift(key)) {
            const std::int64_t anchor = static_cast<std::int64_t>(m_caret) + m_selectionExtent;
            setCaretPosition(key == InputState::KeyHome ? 0
                                                        : static_cast<std::uint32_t>(m_codePoints.size()));
            if (maxLines() < 2 && keyHeld(InputState::KeyShift))
                m_selectionExtent = static_cast<std::int32_t>(anchor - m_caret);
            restartBlink();
        }
        break;
    case InputState::KeyBackspace:
    case InputState::KeyDelete:
        deleteByKey(key);
        break;
    case InputState::KeyTab:
        if (maxLines() >= 2 && aloneOrWithShift(key)) {
            for (int i = 0; i < 4; ++i)
                onCharInput(U' ');
            return true;
        }
        return UIElement::onKeyPress(key);
    default:
        return UIElement::onKeyPress(key);
    }
    if (EventHandlers* handlers = eventsIfAny(); handlers && !handlers->keyPress.empty())
        handlers->keyPress.invoke(this, key);
    return false;
}

bool UITextBox::layoutCoversText() {
    // The layout cuts longer texts; past the cut it knows no characters.
    return !m_inputMask && textLayoutForDrawing().text().length() < TextLayout::kMaxTextLength;
}

void UITextBox::moveCaretVertically(int key) {
    if (maxLines() < 2)
        return;
    TextLayout& layout = textLayoutForDrawing();
    layout.update();
    const TextLayout::PointF p = layout.caretPosition(static_cast<std::int32_t>(toDisplay(m_caret)));
    if (m_preferredX < 0.0f)
        m_preferredX = p.x;
    const auto lineHeight = static_cast<float>(layout.lines.lineHeight);
    moveCaretToPoint(m_preferredX, key == InputState::KeyUp ? p.y - lineHeight : p.y + lineHeight);
}

void UITextBox::moveCaretHorizontally(int key) {
    const bool left = key == InputState::KeyLeft;
    const bool shift = keyHeld(InputState::KeyShift);
    const bool byWords = keyHeld(kWordModifierKey);
    const std::size_t expected = 1 + (shift ? 1 : 0) + (byWords ? 1 : 0);
    if (heldCount() > 3 || heldCount() != expected || !keyHeld(key)) {
        if (!shift)
            clearSelection();
        return;
    }
    const auto n = static_cast<std::int32_t>(m_codePoints.size());
    const std::int32_t oldCaret = static_cast<std::int32_t>(m_caret);
    const std::int32_t oldAnchor = oldCaret + m_selectionExtent;
    std::int32_t start = oldCaret;
    if (m_password && byWords)
        start = left ? std::min(1, n) : std::max(n - 1, 0);

    // Display order through the layout; a masked text, and one longer than the layout shows, in logical
    // order.
    TextLayout& layout = textLayoutForDrawing();
    layout.update();
    const bool direct = !layoutCoversText();
    auto visualOf = [&](std::int32_t index) { return direct ? index : layout.sourceToGlyph(index); };
    auto indexAt = [&](std::int32_t v) { return direct ? v : std::clamp(layout.glyphToSource(v), 0, n); };
    auto rightToLeftAt = [&](std::int32_t index) { return !direct && layout.isRightToLeftAt(index); };
    auto boundary = [&](std::int32_t index) { return direct || layout.containsSourcePosition(index); };
    auto classOf = [&](std::int32_t index) {
        return index >= 0 && index < n && isAsciiSeparator(m_codePoints[static_cast<std::size_t>(index)]);
    };

    const std::int32_t d = left ? -1 : 1;
    const bool firstClass = classOf(left ? start - 1 : start);
    std::int32_t result = start;
    const bool rightToLeft = rightToLeftAt(start);
    if (rightToLeft && start == n && d == 1) {
        result = indexAt(0);
    } else {
        std::int32_t v = visualOf(start);
        while (true) {
            v += d;
            if (v <= 0) {
                result = rightToLeft && v < 0 ? n : indexAt(0);
                break;
            }
            if (v >= n) {
                result = indexAt(n);
                break;
            }
            const std::int32_t i = indexAt(v);
            if (byWords) {
                if (classOf(left ? i - 1 : i) != firstClass) {
                    result = i;
                    break;
                }
            } else if (boundary(i) && !isCombiningMark(m_codePoints[static_cast<std::size_t>(i)]) &&
                       i != oldCaret) {
                result = i;
                break;
            }
        }
    }
    setCaretPosition(static_cast<std::uint32_t>(std::clamp(result, 0, n)));
    if (shift) {
        m_selectionExtent = oldAnchor - static_cast<std::int32_t>(m_caret);
        TextSelectionManager::instance().clearSelection();
    }
    restartBlink();
    m_preferredX = -1.0f;
}

void UITextBox::deleteByKey(int key) {
    // Only a box that can be edited loses text to the keyboard.
    if (m_codePoints.empty() || !m_isEditable)
        return;
    const bool backspace = key == InputState::KeyBackspace;
    saveUndoState(UndoCut);
    if (deleteSelection() == 0) {
        if (backspace) {
            if (m_caret == 0)
                return;
            saveUndoState(UndoBackspace);
            setCaretPosition(m_caret - 1);
        } else if (m_caret < m_codePoints.size()) {
            saveUndoState(UndoDelete);
        }
        const auto size = static_cast<std::uint32_t>(m_codePoints.size());
        if (m_caret >= size)
            return;
        std::uint32_t count = 1;
        if (keyHeld(kWordModifierKey)) {
            const bool cls = isAsciiSeparator(m_codePoints[m_caret]);
            if (backspace) {
                while (m_caret > 0 && isAsciiSeparator(m_codePoints[m_caret - 1]) == cls) {
                    --m_caret;
                    ++count;
                }
            } else {
                while (m_caret + count < size && isAsciiSeparator(m_codePoints[m_caret + count]) == cls)
                    ++count;
            }
        } else if (!backspace) {
            TextLayout& layout = textLayoutForDrawing();
            layout.update();
            // A base character goes with its combining marks.
            const bool clusters = layoutCoversText() && !m_password;
            while (m_caret + count < size && ((clusters && !layout.containsSourcePosition(
                                                               static_cast<std::int32_t>(m_caret + count))) ||
                                              isCombiningMark(m_codePoints[m_caret + count])))
                ++count;
        }
        std::u32string edited = m_codePoints;
        edited.erase(m_caret, count);
        applyEditedText(UString::fromUtf32(edited), m_caret);
    }
    restartBlink();
    notifyChanged();
}

} // namespace F2
