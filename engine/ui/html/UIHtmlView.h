#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/element/UIElement.h"
#include "engine/ui/html/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace F2 {

// The element that shows a fragment of HTML rich text (markup "htmlview"): it builds a document from every
// text it is given, sizes itself to the laid-out text, draws it, turns the pointer into hover, link clicks
// and text selection, and reports the document's events and its own size changes. Main thread only.
class UIHtmlView : public UIElement {
public:
    using HtmlEventHandler = std::function<void(html::Event*)>;
    using SizeHandler = std::function<void(float, float)>;

    struct DebugFlag {
        enum : int { DumpTags = 1, DumpBlocks = 2, UnsupportedNames = 4, RenderOverlays = 8 };
    };
    static constexpr float kDefaultFontSize = -14.0f;

    UIHtmlView();
    ~UIHtmlView() override;

    // Builds and lays out a new document from the UTF-8 text; the text that is not UTF-8 is read as
    // Windows-1252 first when the encoding check is on.
    void setHtml(const std::string& html);
    // The handler gets the document's events (link clicks among them) for as long as the view lives or until
    // disconnectHtmlEvents, across every later document.
    std::shared_ptr<callback<void(html::Event*)>> onHtmlEvent(HtmlEventHandler handler);
    void disconnectHtmlEvents();
    // Called with the view's width and height after a frame changed the document's layout.
    std::shared_ptr<callback<void(float, float)>> onSizeChanged(SizeHandler handler);
    // The class table of every document the view builds; classes added take effect at the next text.
    std::shared_ptr<html::CssSelector> cssSelector() const { return m_cssSelector; }
    void setCheckEncoding(bool on) { m_checkEncoding = on; }
    void setRelayoutParent(bool on) { m_relayoutParent = on; }
    void setMediaSelectable(bool on) { m_mediaSelectable = on; }
    // Bits of DebugFlag.
    void setDebugFlags(int flags) { m_debugFlags = flags; }
    // Base addresses by tag type for the relative links of the next documents.
    std::unordered_map<std::int32_t, std::string>& baseLinks() { return m_baseLinks; }
    // Removal rules applied to every parse.
    std::vector<std::shared_ptr<html::TagFilter>>& filters() { return m_filters; }
    void collectTextBlocks(
        std::vector<std::pair<std::weak_ptr<html::TextBlock>, std::shared_ptr<html::BlockRect>>>& out) const;

    const std::shared_ptr<html::Layout>& document() const { return m_document; }
    // The last text given, after the encoding repair.
    const std::string& html() const { return m_html; }
    bool checkEncoding() const { return m_checkEncoding; }
    bool mediaSelectable() const { return m_mediaSelectable; }
    float screenScale() const { return m_screenScale; }

    // --- UIElement
    void setText(const UString& text) override;
    void setTextLocKey(const std::string& key) override;
    // A changed colour theme builds the document again with the theme's classes.
    void styleApplied() override;
    bool copyText() override;
    void selectAllText() override;
    void clearTextSelection() override;
    void finishTextSelection() override { m_pressed = false; }
    bool isSelectingText() override { return m_pressed; }
    UString selectedText() override;
    void setTextSelection(renderer::canvas::PointF start, renderer::canvas::PointF end) override;
    void writeJson(json::JsonStringBuilder& builder) override;
    void drawContent(renderer::Canvas& canvas) override;
    void onUpdate() override;
    void onPress(float x, float y) override;
    void onClick(float x, float y) override;
    void onMove(float x, float y) override { hover(x, y); }
    void onPointerEnter(float x, float y) override { hover(x, y); }
    void onPointerLeave() override;
    void measureTextWidth() override;
    void fitHeightToText() override;
    bool resetAutoSize() override;
    void fitToChildren() override;

    // The "htmlview" tag; once per process.
    static void registerClass();

private:
    void build();
    // The width a new document is laid out at.
    float layoutWidth();
    void relayoutDocument();
    void hover(float x, float y);
    // A placeholder still shows or a content loads or plays: what the view draws changes every frame.
    bool mediaChanging() const;

    std::shared_ptr<html::Layout> m_document;
    bool m_pressed = false;
    bool m_mediaSelectable = false;
    bool m_relayoutParent = false;
    bool m_widthModeKnown = false;
    bool m_checkEncoding = false;
    int m_debugFlags = 0;
    float m_screenScale = 1.0f;
    SizeMode m_recordedWidthMode = SizeFixed;
    std::unordered_map<std::int32_t, std::string> m_baseLinks;
    std::shared_ptr<html::Events> m_events;
    std::vector<std::shared_ptr<callback<void(html::Event*)>>> m_eventConnections;
    std::vector<std::shared_ptr<callback<void(float, float)>>> m_sizeConnections;
    signal<void(float, float)> m_sizeChanged;
    std::shared_ptr<html::CssSelector> m_cssSelector;
    std::string m_html;
    std::vector<std::shared_ptr<html::TagFilter>> m_filters;
};

} // namespace F2
