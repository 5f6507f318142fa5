#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/models/ModelIndex.h"
#include "engine/ui/views/UIView.h"

#include <memory>
#include <string>
#include <vector>

namespace F2 {

class ModelItemsList;
class ModelItemsTree;
class RoleSortFilterProxy;
class UITextBox;
class ViewItemsList;
class ViewItemsTree;

// A screen that shows the item models and views (the start-up switch "-screen models"): a list of 100,000
// generated instruments, the same instruments sorted by price (highest first) and filtered by the text of a
// box above them, and a tree of regions, exchanges and their instruments with a sortable header, the name
// column pinned left and the change column pinned right, whose parents expand (animated) and collapse on a
// click. Built from "layouts/models_demo.vui" and styled with the current theme. Main thread only.
class ModelsDemoScreen final : public UIView {
public:
    static constexpr const char* layoutPath = "layouts/models_demo.vui";
    static constexpr int kInstrumentCount = 100'000;
    enum TreeColumn : int { Name = 0, Last, Bid, Ask, Volume, Currency, Change, TreeColumnCount };

    ModelsDemoScreen();
    ~ModelsDemoScreen() override;

    const char* name() const override { return "models_demo"; }

    // Builds the screen, styles it with the named theme (the current one when empty or not listed) and binds
    // the models; false when the layout cannot be built.
    bool build(const std::string& theme);

    ViewItemsList* list() const { return m_list; }
    ViewItemsList* filteredList() const { return m_filteredList; }
    UITextBox* filterBox() const { return m_filterBox; }
    ViewItemsTree* tree() const { return m_tree; }
    const std::shared_ptr<ModelItemsList>& instruments() const { return m_instruments; }
    const std::shared_ptr<RoleSortFilterProxy>& filtered() const { return m_filtered; }
    const std::shared_ptr<ModelItemsTree>& markets() const { return m_markets; }
    const std::shared_ptr<RoleSortFilterProxy>& sortedMarkets() const { return m_sortedMarkets; }

    // The generated instrument of a row: a unique four-letter name, a price and a change in per cent.
    struct Instrument {
        std::string name;
        double price = 0.0;
        double change = 0.0;
    };
    static Instrument instrument(int row);

private:
    void makeInstruments();
    void makeMarkets();
    void toggle(const ModelIndex& index);

    std::shared_ptr<ModelItemsList> m_instruments;
    std::shared_ptr<RoleSortFilterProxy> m_filtered;
    std::shared_ptr<ModelItemsTree> m_markets;
    std::shared_ptr<RoleSortFilterProxy> m_sortedMarkets;
    UIElement* m_screen = nullptr;
    ViewItemsList* m_list = nullptr;
    ViewItemsList* m_filteredList = nullptr;
    UITextBox* m_filterBox = nullptr;
    ViewItemsTree* m_tree = nullptr;
    std::vector<connection> m_connections;
};

} // namespace F2
