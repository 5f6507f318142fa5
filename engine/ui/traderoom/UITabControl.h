#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/widgets/UIControl.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace F2 {

class AttributeRegistry;

// The tabbed container (markup "tabcontrol"): its markup children are the tabs. The first update moves each
// child into the template's panels strip and makes a title for it in the titles row; one tab shows at a time.
// A change of tab may be refused by a filter, slides the panels along the titles' axis, moves an underline
// under the chosen title and reports the new index. The titles row hides itself while only one tab is
// visible. The "template" attribute holds up to three names: layout, title kind and separator kind
// ("top_transparent_underline,horizontal_center", "none"). Main thread only.
class UITabControl : public UIControl {
public:
    static constexpr const char* kTag = "tabcontrol";
    static constexpr std::uint32_t kNoTab = std::numeric_limits<std::uint32_t>::max();
    static constexpr float kNoWidth = std::numeric_limits<float>::max();

    enum TabTitlesLayout : std::int32_t {
        LayoutNone = 0,
        LayoutTop = 1,
        LayoutLeft = 2,
        LayoutBottom = 3,
        LayoutRight = 4
    };

    struct Tab {
        UIElement* title = nullptr;
        // The separator in front of the title, null when none.
        UIElement* separator = nullptr;
        UIElement* panel = nullptr;
    };
    struct SizeModes {
        SizeMode widthMode = SizeFixed;
        SizeMode heightMode = SizeFixed;
    };

    UITabControl();
    ~UITabControl() override;
    static void registerClass();
    // "tabSelect", "tabFixPanel", "tabWidths", "tabHover", "tabTitleStyles", then the control's.
    static AttributeRegistry& attributeTable();

    // Emitted once the parts are built.
    signal<void()> initialized;
    // Called at every step of a panel slide and once after it.
    std::function<void()> onSwitchProgress;

    // Before the build only: the panel becomes the next tab; a width other than kNoWidth joins the tab
    // widths.
    bool addTab(UIElement* panel, float width = kNoWidth);
    // With a title, the tab is an item of "title" and "body" made from "tabcontrol_empty_item". False when
    // the panel is null or the control is built.
    bool addTab(UIElement* title, UIElement* panel, float width);

    // False for an index out of range, the current tab (once built), a hidden or disabled title, or a refusal
    // by the filter. Before the build only the index is kept.
    bool selectTab(std::uint32_t index, bool immediate = false);
    bool selectTabByPanel(UIElement* panel, bool immediate = false);
    bool selectTabByTitle(UIElement* title, bool immediate = false);
    // The next (previous) visible, enabled tab, wrapping round and sliding in the direction of travel.
    bool selectNextTab();
    bool selectPreviousTab();

    // kNoTab without tabs; else the current index, reduced modulo the tab count.
    std::uint32_t currentIndex();
    UIElement* currentPanel() const;
    UIElement* panelAt(std::uint32_t index) const;
    UIElement* titleAt(std::uint32_t index) const;
    std::uint32_t tabCount() const { return static_cast<std::uint32_t>(m_tabs.size()); }
    std::uint32_t visibleTabCount() const;
    bool isTabVisible(std::uint32_t index) const;
    // Shows or hides a tab's title (and separator); hiding the current tab selects the first visible one.
    bool setTabVisible(std::uint32_t index, bool visible);

    // Switching animation off completes the running animations at once.
    void setAnimated(bool animated, std::int32_t durationMs);
    bool animated() const { return m_animated; }
    std::int64_t animationDuration() const { return m_animationDuration; }
    void setOnTabChanged(std::function<void(std::uint32_t)> function) {
        m_onTabChanged = std::move(function);
    }
    void setTabChangeFilter(std::function<bool(std::uint32_t, std::uint32_t)> filter) {
        m_tabChangeFilter = std::move(filter);
    }
    void setAutoHideTitles(bool autoHide) { m_autoHideTitles = autoHide; }
    // Lays the titles out again and fits the clip to the current panel.
    void refreshCurrentTab();

    // Empties the list, then appends the parsed widths ("130,20%,auto").
    void setTabWidths(std::string_view text);
    // Appends the parsed widths: pixels, minus a percentage for "N%", 0 for "auto".
    void parseTabWidths(std::string_view text);
    const std::vector<float>& tabWidths() const { return m_tabWidths; }
    bool fixPanelWidth() const { return m_fixPanelWidth; }
    bool hoverTitles() const { return m_hoverTitles; }
    void setHoverTitles(bool hover) { m_hoverTitles = hover; }
    void setFixPanel(bool fix) { m_fixPanelWidth = m_fixPanelHeight = fix; }
    void setTitleStyles(std::string_view text);
    const std::string& titleStyle() const { return m_titleStyle; }
    const std::string& activeTitleStyle() const { return m_activeTitleStyle; }
    const std::string& disabledTitleStyle() const { return m_disabledTitleStyle; }

    bool built() const { return m_built; }
    TabTitlesLayout layoutKind() const { return m_layoutKind; }
    const std::string& layoutTemplate() const { return m_layoutTemplate; }
    const std::string& titleTemplate() const { return m_titleTemplate; }
    const std::string& separatorTemplate() const { return m_separatorTemplate; }
    UIElement* titlesPanel() const { return m_titlesPanel; }
    UIElement* titlesRow() const { return m_titles; }
    UIElement* clipPanel() const { return m_clipPanel; }
    UIElement* panelsStrip() const { return m_panels; }
    UIElement* underline() const;
    bool titlesCollapsing() const { return m_titlesCollapsing; }
    bool titlesExpanding() const { return m_titlesExpanding; }

    // The control back to its unbuilt state: its children and tabs are released and the next update builds
    // the template again, without tabs.
    void rebuildParts() override;
    void onUpdate() override;
    void afterLayout() override;
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;

private:
    void deriveTemplateNames();
    void build();
    bool slidesVertically() const { return m_layoutKind == LayoutLeft || m_layoutKind == LayoutRight; }
    bool titlesHorizontal() const { return m_layoutKind == LayoutTop || m_layoutKind == LayoutBottom; }
    bool selectNeighbourTab(bool forward);
    void applyTitleStyles(std::uint32_t index);
    void animateUnderline(UIElement* title);
    void slideTo(std::uint32_t index);
    void layoutTitles();
    void applyTabWidths();
    void fitSeparators();
    void fitClipToPanel(std::uint32_t index);
    void setTitlesShown(bool shown);
    void resizeTitlesPanel(float width, float height, std::function<void()> done);
    UIElement* buildInline(UIElement* parent, const std::string& text);

    bool m_built = false;
    // The last build found no usable layout: later updates leave the control as it is.
    bool m_buildFailed = false;
    bool m_titlesDirty = false;
    UIElement* m_titlesPanel = nullptr;
    UIElement* m_titles = nullptr;
    UIElement* m_separatorPanel = nullptr;
    UIElement* m_panels = nullptr;
    UIElement* m_clipPanel = nullptr;
    UIElement* m_panelsFrame = nullptr;
    std::vector<SizeModes> m_panelModes;
    SizeModes m_titlesPanelModes;
    SizeModes m_panelsFrameModes;
    SizeModes m_clipPanelModes;
    float m_lastWidth = -1.0f;
    float m_lastHeight = -1.0f;
    std::uint32_t m_currentIndex = 0;
    std::vector<Tab> m_tabs;
    std::string m_layoutTemplate;
    std::string m_titleTemplate;
    std::string m_separatorTemplate;
    std::string m_titleStyle;
    std::string m_activeTitleStyle;
    std::string m_disabledTitleStyle;
    TabTitlesLayout m_layoutKind = LayoutNone;
    bool m_hoverTitles = false;
    bool m_equalWidthTitles = false;
    std::vector<float> m_tabWidths;
    bool m_fixPanelWidth = false;
    bool m_fixPanelHeight = false;
    bool m_wrapSwitch = false;
    bool m_autoHideTitles = true;
    float m_collapsedTitlesWidth = 0.0f;
    float m_collapsedTitlesHeight = 0.0f;
    bool m_animated = true;
    std::int32_t m_animationDuration = 250;
    std::function<bool(std::uint32_t, std::uint32_t)> m_tabChangeFilter;
    std::function<void(std::uint32_t)> m_onTabChanged;
    bool m_titlesCollapsing = false;
    bool m_titlesExpanding = false;
    // Raised by every rebuild, so that animations of an earlier build end without touching this one.
    std::uint32_t m_generation = 0;
};

} // namespace F2
