#pragma once

#include "engine/ui/widgets/UIControl.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace F2 {

class AttributeRegistry;
class UIFrame;

// A page switcher (markup "tabpanel"): the markup children are pages laid side by side in a clipped strip,
// one in view at a time; a change of page slides the strip sideways and is reported, with the page left and
// the page entered, when it starts, happens and ends. Layout templates "tabpanel" (titles above the pages),
// "tabpanel_nonunderline" and "switchpanel" (no titles, a loading overlay). Main thread only.
class UITabPanel : public UIControl {
public:
    static constexpr const char* kTag = "tabpanel";
    static constexpr int kKind = 7;

    struct UITabPanelEl {
        UIElement* page = nullptr;
        // Null when the template has no titles row.
        UIElement* title = nullptr;
        // The page was visible when the panel was built.
        bool selectable = false;
    };
    using Element = std::shared_ptr<UITabPanelEl>;
    using SwitchFunction = std::function<void(Element left, Element entered)>;

    UITabPanel();
    ~UITabPanel() override;
    static void registerClass();
    // "titlesTemplate", then the control's.
    static AttributeRegistry& attributeTable();

    // Called when a switch is made; before anything moves (and once after the build, with no page left).
    SwitchFunction onSwitch;
    SwitchFunction onSwitchStarted;

    // False for a page without an entry, one that was hidden at the build, or the page in view.
    bool selectPage(UIElement* page, bool immediate = false);
    // The page in view; null before the build.
    Element currentElement() const { return m_current; }
    void setOnSwitchFinished(SwitchFunction function) { m_onSwitchFinished = std::move(function); }
    // The clip (and the frames between it and the strip) take the current page's height.
    void fitClipToPage(bool immediate);
    // Visibility a page takes when the panel is built.
    void presetPageVisibility(UIElement* page, bool visible) { m_presetVisibility[page] = visible; }

    const std::string& titlesTemplate() const { return m_titlesTemplate; }
    void setTitlesTemplate(std::string name) { m_titlesTemplate = std::move(name); }
    void setAnimated(bool animated) { m_animated = animated; }
    void setAnimationDuration(std::int32_t ms) { m_animationDuration = ms; }
    bool built() const { return m_built; }
    UIElement* titlesRow() const { return m_titles; }
    UIElement* pagesStrip() const { return m_panels; }
    UIElement* clipPanel() const { return m_clipPanel; }
    UIFrame* loadingFrame() const { return m_loading; }

    void onUpdate() override;
    void afterLayout() override;
    // Pages cannot be copied: logs and gives a plain control with the panel's properties.
    UIElement* clone() override;
    bool setAttribute(std::string_view name, std::string_view value) override;
    std::string getAttribute(const std::string& name) const override;

private:
    void build();

    std::string m_titlesTemplate = "tabpanel_title";
    UIElement* m_titles = nullptr;
    UIFrame* m_panelsFrame = nullptr;
    UIElement* m_panels = nullptr;
    UIFrame* m_loading = nullptr;
    UIElement* m_clipPanel = nullptr;
    bool m_animated = true;
    std::int32_t m_animationDuration = 300;
    bool m_built = false;
    // The template was not known: later updates do not look for it again.
    bool m_templateMissing = false;
    SwitchFunction m_onSwitchFinished;
    std::map<UIElement*, Element> m_elements;
    Element m_current;
    std::map<UIElement*, bool> m_presetVisibility;
};

} // namespace F2
