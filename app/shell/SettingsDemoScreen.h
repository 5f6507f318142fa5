#pragma once

#include "app/shell/SettingsDemoPage.h"
#include "engine/base/Signal.h"
#include "engine/ui/views/UIView.h"

#include <memory>
#include <string>
#include <vector>

namespace F2 {

class UITabControl;

// The settings-dialog demo screen ("-screen settings", or "-screen settings/<page>" to open on one page): the
// trade-room widgets, one family a page, each page a tab titled by the page's title. Main thread only.
class SettingsDemoScreen final : public UIView {
public:
    SettingsDemoScreen();
    ~SettingsDemoScreen() override;

    const char* name() const override { return "settings_demo"; }

    // Builds every page, shows the named one (the first when empty or unknown) and styles the screen with the
    // named theme (the current one when empty). False when no page can be built.
    bool build(const std::string& theme, const std::string& page = {});

    // Shows the named page at once (its tab selected without a slide); false when there is none of that name.
    bool showPage(const std::string& page);
    // The page shown; null before build.
    SettingsDemoPage* currentPage() const;
    SettingsDemoPage* page(const std::string& name) const;
    const std::vector<std::unique_ptr<SettingsDemoPage>>& pages() const { return m_pages; }
    // The tab control that switches the pages; null before build.
    UITabControl* tabs() const { return m_tabs; }

private:
    std::vector<std::unique_ptr<SettingsDemoPage>> m_pages;
    UITabControl* m_tabs = nullptr;
    connection m_tabsBuilt;
    std::size_t m_current = 0;
};

} // namespace F2
