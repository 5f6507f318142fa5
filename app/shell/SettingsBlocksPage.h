#pragma once

#include "app/shell/SettingsDemoPage.h"
#include "engine/base/Signal.h"

#include <memory>
#include <string>
#include <vector>

namespace F2 {

class UIBoxRoot;
class UIElement;
class UIWebImage;

// The settings demo's "blocks" page: a block layout fitted again to the height its panel gets whenever the
// window's size changes, three web images from the platform's image files ("<host>/images/avatar.png"
// loaded, "slow/avatar.png" on its way, "missing.png" failing to its error placeholder), and the context
// menus: a check list of columns on a right click, the portfolio view's radio list on a click, with the
// events they post after the frame listed under them. The page shows the popups the menus ask for in a layer
// of its own and closes them on a press outside. Main thread only.
class SettingsBlocksPage final : public SettingsDemoPage {
public:
    static constexpr const char* layoutPath = "layouts/settings_blocks.vui";
    static constexpr const char* kColumnsMenuId = "settingsDemoColumns";

    SettingsBlocksPage();
    ~SettingsBlocksPage() override;

    const char* name() const override { return "blocks"; }
    const char* title() const override { return "Blocks"; }
    bool build(UIElement& host) override;
    void styled() override;

    // The address of an image file of the platform.
    static std::string imageUrl(const std::string& file);

    UIBoxRoot* blocksRoot() const { return m_root; }
    UIElement* blocksArea() const { return m_area; }
    UIWebImage* loadedImage() const { return m_loaded; }
    UIWebImage* loadingImage() const { return m_loading; }
    UIWebImage* missingImage() const { return m_missing; }
    UIElement* menuTarget() const { return m_menuTarget; }
    UIElement* viewModeButton() const { return m_viewModeButton; }
    UIElement* popupLayer() const { return m_popupLayer; }
    // The bus events of the menus, in the order they arrived.
    const std::vector<std::string>& menuEvents() const { return m_menuEvents; }
    // How many times the block layout was fitted.
    int fitCount() const { return m_fitCount; }

private:
    void fitBlocks();
    void showPopup(UIElement* popup, float x, float y);
    void closePopup();
    void showColumnsMenu(float x, float y);
    void showViewModeMenu();
    void noteEvent(std::string line);
    void showViewMode();

    UIElement* m_page = nullptr;
    UIElement* m_area = nullptr;
    UIBoxRoot* m_root = nullptr;
    UIWebImage* m_loaded = nullptr;
    UIWebImage* m_loading = nullptr;
    UIWebImage* m_missing = nullptr;
    UIElement* m_menuTarget = nullptr;
    UIElement* m_viewModeButton = nullptr;
    UIElement* m_viewModeText = nullptr;
    UIElement* m_eventsText = nullptr;
    UIElement* m_popupLayer = nullptr;
    UIElement* m_popup = nullptr;
    int m_fittedWidth = -1;
    int m_fittedHeight = -1;
    int m_fitCount = 0;
    std::vector<std::string> m_menuEvents;
    std::vector<std::shared_ptr<void>> m_handlers;
    std::vector<connection> m_levelLabels;
};

} // namespace F2
