#pragma once

#include "engine/base/Signal.h"
#include "engine/renderer/TextLines.h"
#include "engine/text/UString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace F2 {

class MVFont;

namespace renderer {
class Canvas;
}

// A piece of text laid out in a box: the text (literal or a localisation key) is prepared (case, Thai word
// breaks, shaping and right-to-left order), turned into glyphs, broken into lines or elided, and aligned.
// Setters only record values and mark the steps that must run again; the steps run when their results are
// asked for. Owned by one UI element; main thread only.
class TextLayout {
public:
    // Dirty bits: each names a step that must run again.
    enum Dirty : std::uint32_t {
        DirtyText = 0x01,
        DirtyMetrics = 0x02,
        DirtyGlyphs = 0x04,
        DirtyLines = 0x08,
        DirtyPositions = 0x10,
        DirtyBatches = 0x20,
        FromText = 0x3D,
        FromMetrics = 0x3E,
        FromGlyphs = 0x3C,
        FromLines = 0x38,
        FromPositions = 0x30,
    };
    enum HorizontalAlignment : std::int32_t {
        AlignLeft = 0,
        AlignRight = 1,
        AlignCenter = 2,
        AlignJustify = 3
    };
    enum VerticalAlignment : std::int32_t { AlignTop = 0, AlignMiddle = 1, AlignBottom = 2 };
    enum TextCase : std::int32_t { CaseAsWritten = 0, CaseUpper = 1, CaseLower = 2 };
    enum ElisionMode : std::int32_t { ElideNone = 0, ElideEnd = 1, ElideMiddle = 2 };

    static constexpr int kMaxTextLength = 65536;
    static constexpr std::uint32_t kUnbounded = 10000;

    // Lines touched by a selection, in the canvas coordinates of the layout.
    struct SelectionRect {
        std::int32_t line = 0;
        std::int32_t firstGlyph = 0;
        std::int32_t lastGlyph = 0;
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t right = 0;
        std::int32_t bottom = 0;
    };
    struct PointF {
        float x = 0.0f;
        float y = 0.0f;
    };

    // Uses the renderer's font "default".
    TextLayout();
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // --- Settings ------------------------------------------------------------------------------------------
    void setPosition(std::int32_t x, std::int32_t y);
    void setSize(std::uint32_t width, std::uint32_t height);
    void setWidth(std::uint32_t width);
    void setHeight(std::uint32_t height);
    // Texts longer than 65536 code units are cut. Clears the localisation key.
    void setText(UString&& text);
    void setTextCopy(const UString& text);
    // The shown text becomes the key's localised message; clears the literal text.
    void setTextKey(const std::string& key);
    void setFont(std::shared_ptr<MVFont> font);
    // Negative: pixels; positive: a fraction of the font's line height. Sizes mapping to the same pixel size
    // are not stored.
    void setFontSize(float size);
    void setHorizontalAlignment(std::int32_t alignment);
    void setVerticalAlignment(std::int32_t alignment);
    void setTextCase(std::int32_t textCase);
    void setElisionMode(std::int32_t mode);
    void setFirstLineIndent(std::int32_t indent);
    void setVerticalOffset(std::int32_t offset);
    void setWordWrap(bool wordWrap);
    void setMultiLine(bool multiLine);
    void setKerning(bool kerning);
    void setLineSpacing(float spacing);
    void setExtraAdvances(const std::vector<std::int32_t>& advances);
    void setNotifyElision(bool notify) { m_notifyElision = notify; }
    void setUseWordList(bool use) { lines.useWordList = use; }
    // Takes over another layout's settings through the setters (not kerning, extra advances, notification and
    // the word list).
    void assign(TextLayout& other);

    // --- Results -------------------------------------------------------------------------------------------
    // Marks what went stale since: the localised text when the localisation changed, everything from the
    // metrics on when the fonts dropped their glyphs.
    void refreshIfStale();
    // Runs the position step when needed; false in mode none.
    bool isElided();
    bool hasMixedDirections() const;
    // Every pending step up to the positions.
    void update();
    // The glyph quads grouped by texture, laid out again first when anything changed (the fonts' glyph caches
    // included). The canvas draws them.
    const std::vector<TextLines::Batch>& drawBatches(renderer::Canvas& canvas);
    const std::vector<TextLines::Batch>& glyphRuns(renderer::Canvas& canvas) { return drawBatches(canvas); }

    // --- Caret and selection -------------------------------------------------------------------------------
    std::int32_t glyphToSource(std::int32_t glyph) const;
    std::int32_t sourceToGlyph(std::int32_t position) const;
    std::int32_t lastGlyphOfLine(std::int32_t line) const;
    // The glyph before which a caret at the point stands.
    std::int32_t glyphIndexAt(PointF point);
    std::int32_t sourcePositionAt(PointF point);
    // Top-left of a caret at the text position; its height is the line height.
    PointF caretPosition(std::int32_t position);
    void selectionRects(std::int32_t start, std::int32_t length, std::vector<SelectionRect>& out);
    bool isRightToLeftAt(std::int32_t position) const;
    bool containsSourcePosition(std::int32_t position) const;

    // --- Read access ---------------------------------------------------------------------------------------
    std::int32_t x() const { return m_x; }
    std::int32_t y() const { return m_y; }
    std::uint32_t width() const { return m_width; }
    std::uint32_t height() const { return m_height; }
    const RectF& box() const { return m_box; }
    std::int32_t horizontalAlignment() const { return m_horizontalAlignment; }
    std::int32_t verticalAlignment() const { return m_verticalAlignment; }
    std::int32_t textCase() const { return m_textCase; }
    std::int32_t elisionMode() const { return m_elisionMode; }
    std::int32_t firstLineIndent() const { return m_firstLineIndent; }
    std::int32_t verticalOffset() const { return m_verticalOffset; }
    const UString& text() const { return m_text; }
    const std::string& textKey() const { return m_textKey; }
    const std::shared_ptr<MVFont>& font() const { return m_font; }
    float fontSize() const { return m_fontSize; }
    std::uint32_t pixelSize() const;
    bool wordWrap() const { return m_wordWrap; }
    bool multiLine() const { return m_multiLine; }
    bool kerning() const { return m_kerning; }
    float lineSpacing() const { return m_lineSpacing; }
    const std::vector<std::int32_t>& extraAdvances() const { return m_extraAdvances; }
    std::uint32_t extraCount() const { return m_extraCount; }
    bool notifyElision() const { return m_notifyElision; }
    std::uint32_t dirty() const { return m_dirty; }
    bool isDirty(std::uint32_t bits) const { return (m_dirty & bits) != 0; }
    void markDirty(std::uint32_t bits) { m_dirty |= bits; }
    void clearDirty(std::uint32_t bits) { m_dirty &= ~bits; }

    // Emitted with whether an ellipsis is shown: after line breaking when notification is on, and with false
    // when the mode becomes none.
    signal<void(bool)> elisionChanged;
    TextLines lines;

private:
    // Text, metrics, glyphs or lines still to compute.
    bool pending() const { return isDirty(DirtyText | DirtyMetrics | DirtyGlyphs | DirtyLines); }
    void refreshBox();
    void takeText(UString text);

    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    RectF m_box;
    std::int32_t m_horizontalAlignment = AlignLeft;
    std::int32_t m_verticalAlignment = AlignTop;
    std::int32_t m_textCase = CaseAsWritten;
    std::int32_t m_elisionMode = ElideNone;
    std::int32_t m_firstLineIndent = 0;
    std::int32_t m_verticalOffset = 0;
    UString m_text;
    std::string m_textKey;
    std::shared_ptr<MVFont> m_font;
    std::uint32_t m_fontGeneration = 0;
    float m_fontSize = 0.314f;
    std::vector<std::int32_t> m_extraAdvances;
    std::uint32_t m_extraCount = 0;
    bool m_wordWrap = false;
    std::uint32_t m_dirty = 0x3F;
    float m_lineSpacing = 1.0f;
    bool m_multiLine = false;
    bool m_notifyElision = false;
    bool m_kerning = true;
};

} // namespace F2
