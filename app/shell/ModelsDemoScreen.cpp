#include "app/shell/ModelsDemoScreen.h"

#include "app/shell/RoleSortFilterProxy.h"
#include "engine/base/Logger.h"
#include "engine/ui/builder/UIBuilder.h"
#include "engine/ui/builder/UILayout.h"
#include "engine/ui/controls/TextWidgetTags.h"
#include "engine/ui/controls/UITextBox.h"
#include "engine/ui/itemviews/ItemViewTags.h"
#include "engine/ui/itemviews/ViewFactoryDefault.h"
#include "engine/ui/itemviews/ViewItemsList.h"
#include "engine/ui/models/ModelItemsList.h"
#include "engine/ui/models/ModelItemsTree.h"
#include "engine/ui/themes/ThemeManager.h"
#include "engine/ui/treeview/TreeViewTags.h"
#include "engine/ui/treeview/ViewItemsTree.h"

#include <cstdint>
#include <fmt/format.h>

namespace F2 {

namespace {

// A well-mixed 64-bit value of a number, so that generated prices look scattered but stay the same on
// every run.
std::uint64_t mixed(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A value in [0, 1) drawn from a number and a stream.
double unit(std::uint64_t number, std::uint64_t stream) {
    return static_cast<double>(mixed(number * 4 + stream) >> 11) * 0x1.0p-53;
}

struct Exchange {
    const char* name;
    const char* currency;
};
struct Region {
    const char* name;
    Exchange exchanges[4];
};
constexpr Region kRegions[] = {
    {"Europe", {{"London", "GBP"}, {"Frankfurt", "EUR"}, {"Paris", "EUR"}, {"Zurich", "CHF"}}},
    {"Americas", {{"New York", "USD"}, {"Nasdaq", "USD"}, {"Toronto", "CAD"}, {"Sao Paulo", "BRL"}}},
    {"Asia-Pacific", {{"Tokyo", "JPY"}, {"Hong Kong", "HKD"}, {"Sydney", "AUD"}, {"Singapore", "SGD"}}},
};
constexpr int kInstrumentsPerExchange = 25;

// Item templates of the screen's layout.
constexpr const char* kRowTemplate = "models_demo_row";
constexpr const char* kCellTemplate = "models_demo_cell";
constexpr const char* kHeaderTemplate = "models_demo_header";

struct TreeColumnHeader {
    const char* title;
    int width;
    const char* pinned;
};
constexpr TreeColumnHeader kTreeHeaders[ModelsDemoScreen::TreeColumnCount] = {
    {"Name", 150, "left"},    {"Last", 100, nullptr},    {"Bid", 100, nullptr},   {"Ask", 100, nullptr},
    {"Volume", 110, nullptr}, {"Currency", 90, nullptr}, {"Change", 90, "right"},
};

} // namespace

ModelsDemoScreen::ModelsDemoScreen() {
    element().setName("modelsDemoScreen");
    element().setWidthMode(SizeFullscreen);
    element().setHeightMode(SizeFullscreen);
}

ModelsDemoScreen::~ModelsDemoScreen() = default;

ModelsDemoScreen::Instrument ModelsDemoScreen::instrument(int row) {
    // 7919 is prime to 26, so rows below 26^4 get distinct names.
    std::uint32_t code = (static_cast<std::uint32_t>(row) * 7919u + 12345u) % (26u * 26u * 26u * 26u);
    Instrument made;
    made.name.resize(4);
    for (int i = 3; i >= 0; --i) {
        made.name[static_cast<std::size_t>(i)] = static_cast<char>('A' + code % 26u);
        code /= 26u;
    }
    made.price = static_cast<double>(static_cast<std::int64_t>((1.0 + unit(row, 0) * 999.0) * 100.0)) / 100.0;
    made.change = static_cast<double>(static_cast<std::int64_t>((unit(row, 1) - 0.5) * 1000.0)) / 100.0;
    return made;
}

bool ModelsDemoScreen::build(const std::string& theme) {
    registerItemViews();
    registerTreeView();
    registerTextWidgets();
    UIBuilder* builder = UIBuilder::instance();
    builder->loadAttributeBundlesFile();
    UILayout layout;
    layout.bind("modelsDemo", m_screen);
    layout.bind("instrumentList", m_list);
    layout.bind("filterBox", m_filterBox);
    layout.bind("filteredList", m_filteredList);
    layout.bind("marketTree", m_tree);
    layout.setFile(layoutPath);
    builder->build(&element(), layout);
    if (!layout.allBound()) {
        getLogger().error("The models demo screen could not be built from '{}'", layoutPath);
        return false;
    }
    ThemeManager* themes = ThemeManager::instance();
    if (!theme.empty())
        themes->setTheme(theme);
    themes->applyStyle(&element());

    for (ViewItemsList* list : {m_list, m_filteredList})
        list->setDefaultFactory(std::make_shared<ViewFactoryTemplate>(kRowTemplate));
    m_tree->setDefaultFactory(std::make_shared<ViewFactoryTemplate>(kCellTemplate));
    m_tree->registerFactory(std::make_shared<ViewFactoryTemplate>(kHeaderTemplate));

    makeInstruments();
    m_list->setModel(m_instruments);
    m_filtered = std::make_shared<RoleSortFilterProxy>(m_instruments, "price", "name");
    m_filtered->sort(0, ModelBase::Descending);
    m_filteredList->setModel(m_filtered);
    m_connections.push_back(m_filterBox->textChanged.connect(
        [this](const std::string& text) { m_filtered->setFilterText(text); }));

    makeMarkets();
    m_sortedMarkets = std::make_shared<RoleSortFilterProxy>(m_markets, "value", "display");
    for (int c = 0; c < TreeColumnCount; ++c) {
        m_sortedMarkets->setHeaderData(c, "display", ModelValue(std::string(kTreeHeaders[c].title)));
        m_sortedMarkets->setHeaderData(c, "header_column_width", ModelValue(kTreeHeaders[c].width));
        m_sortedMarkets->setHeaderData(c, "template", ModelValue(std::string(kHeaderTemplate)));
        if (kTreeHeaders[c].pinned)
            m_sortedMarkets->setHeaderData(c, "header_column_fixed_",
                                           ModelValue(std::string(kTreeHeaders[c].pinned)));
    }
    m_tree->setModel(m_sortedMarkets);
    m_connections.push_back(m_tree->clicked.connect([this](const ModelIndex& index) { toggle(index); }));
    return true;
}

void ModelsDemoScreen::makeInstruments() {
    m_instruments = std::make_shared<ModelItemsList>();
    std::vector<ModelValue> rows;
    rows.reserve(kInstrumentCount);
    for (int row = 0; row < kInstrumentCount; ++row) {
        const Instrument made = instrument(row);
        rows.emplace_back(fmt::format("{:<6}{:>10.2f}{:>+9.2f}%", made.name, made.price, made.change));
    }
    m_instruments->setValues(rows, "display");
    for (int row = 0; row < kInstrumentCount; ++row) {
        Instrument made = instrument(row);
        const ModelIndex index = m_instruments->index(row, 0);
        m_instruments->setData(index, ModelValue(std::move(made.name)), "name");
        m_instruments->setData(index, ModelValue(made.price), "price");
        m_instruments->setData(index, ModelValue(made.change), "change");
    }
}

void ModelsDemoScreen::makeMarkets() {
    m_markets = std::make_shared<ModelItemsTree>();
    ModelItemsTree& tree = *m_markets;
    // The cell template insets the names by level, the other columns by one step.
    const auto fill = [&tree](const ModelIndex& parent, int row, int column, std::string text,
                              ModelValue value) {
        const ModelIndex cell = tree.index(row, column, parent);
        int level = 0;
        for (ModelIndex above = parent; column == Name && above.isValid(); above = above.parent())
            ++level;
        tree.setData(cell, ModelValue(std::move(text)), "display");
        tree.setData(cell, std::move(value), "value");
        tree.setData(cell, ModelValue(fmt::format("{},0,0,0", 6 + 16 * level)), "indent");
    };
    const auto rowsWithColumns = [&tree](const ModelIndex& parent, int count) {
        tree.insertRows(0, count, parent);
        tree.insertColumns(0, TreeColumnCount, parent);
    };
    int serial = kInstrumentCount;
    rowsWithColumns(ModelIndex(), static_cast<int>(std::size(kRegions)));
    for (int r = 0; r < static_cast<int>(std::size(kRegions)); ++r) {
        const Region& region = kRegions[r];
        const ModelIndex regionIndex = tree.index(r, 0);
        fill(ModelIndex(), r, Name, region.name, ModelValue(std::string(region.name)));
        rowsWithColumns(regionIndex, 4);
        std::int64_t regionVolume = 0;
        for (int e = 0; e < 4; ++e) {
            const Exchange& exchange = region.exchanges[e];
            const ModelIndex exchangeIndex = tree.index(e, 0, regionIndex);
            fill(regionIndex, e, Name, exchange.name, ModelValue(std::string(exchange.name)));
            fill(regionIndex, e, Currency, exchange.currency, ModelValue(std::string(exchange.currency)));
            rowsWithColumns(exchangeIndex, kInstrumentsPerExchange);
            std::int64_t exchangeVolume = 0;
            for (int i = 0; i < kInstrumentsPerExchange; ++i, ++serial) {
                const Instrument made = instrument(serial);
                const double spread = made.price * 0.0005;
                const auto volume = static_cast<std::int64_t>(unit(serial, 2) * 5'000'000.0);
                exchangeVolume += volume;
                fill(exchangeIndex, i, Name, made.name, ModelValue(made.name));
                fill(exchangeIndex, i, Last, fmt::format("{:.2f}", made.price), ModelValue(made.price));
                fill(exchangeIndex, i, Bid, fmt::format("{:.2f}", made.price - spread),
                     ModelValue(made.price - spread));
                fill(exchangeIndex, i, Ask, fmt::format("{:.2f}", made.price + spread),
                     ModelValue(made.price + spread));
                fill(exchangeIndex, i, Volume, fmt::format("{}", volume), ModelValue(volume));
                fill(exchangeIndex, i, Currency, exchange.currency,
                     ModelValue(std::string(exchange.currency)));
                fill(exchangeIndex, i, Change, fmt::format("{:+.2f}%", made.change), ModelValue(made.change));
            }
            fill(regionIndex, e, Volume, fmt::format("{}", exchangeVolume), ModelValue(exchangeVolume));
            regionVolume += exchangeVolume;
        }
        fill(ModelIndex(), r, Volume, fmt::format("{}", regionVolume), ModelValue(regionVolume));
    }
}

void ModelsDemoScreen::toggle(const ModelIndex& index) {
    if (!m_tree || !index.isValid())
        return;
    const ModelIndex first = index.sibling(index.row(), 0);
    if (!m_tree->hasChildren(first))
        return;
    if (m_tree->isExpanded(first))
        m_tree->collapse(first);
    else
        m_tree->expand(first);
}

} // namespace F2
