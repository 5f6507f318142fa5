#include "engine/ui/models/testing/RandomModelRun.h"

#include "engine/ui/models/ModelSelection.h"
#include "engine/ui/models/ModelSortFilterProxy.h"
#include "engine/ui/models/testing/ModelTester.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>

namespace F2 {

namespace {

constexpr std::string_view kDisplay = "display";
constexpr std::string_view kId = "id";

struct RefNode;
struct RefCell {
    int id = 0;
    int value = 0;
};
struct RefRow {
    std::vector<RefCell> cells;
    std::shared_ptr<RefNode> children = std::make_shared<RefNode>();
};
struct RefNode {
    std::vector<RefRow> rows;
    int columns = 0;
};

// Rows hide when their first cell's value is a multiple of the modulus.
class TestProxy final : public ModelSortFilterProxy {
public:
    int modulus = 3;
    bool accepts(int value) const { return value % modulus != 0; }

protected:
    bool filterAcceptsRow(int row, const ModelIndex& parent) const override {
        const ModelValue value = source().data(source().index(row, 0, parent), kDisplay);
        return value.isEmpty() || accepts(value.toInt());
    }
};

struct Handle {
    std::unique_ptr<ModelIndexPersistent> handle;
    int id = 0;
    bool dead = false;
};

} // namespace

class RandomModelRun::Impl {
public:
    Impl(std::shared_ptr<ModelBase> model, Options options)
        : m_options(options)
        , m_random(options.seed)
        , m_model(std::move(model))
        , m_proxy(std::make_shared<TestProxy>())
        , m_sourceTester(m_model)
        , m_selection(m_model) {
        m_proxy->setSourceModel(m_model);
        m_proxy->sort(0, ModelBase::Ascending);
        m_proxyTester = std::make_unique<ModelTester>(m_proxy);
        m_selection.setFollowChanges(true);
    }

    std::string run() {
        for (m_step = 0; m_step < m_options.steps; ++m_step) {
            const std::string done = randomStep();
            std::string fault = check();
            if (!fault.empty())
                return "step " + std::to_string(m_step) + " (" + done + "): " + fault;
        }
        return {};
    }

    int m_step = 0;

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    // Paths (rows of first cells from the top) of every node that may hold rows.
    void collectNodes(const RefNode& node, std::vector<int>& path, std::vector<std::vector<int>>& out) const {
        out.push_back(path);
        if (static_cast<int>(path.size()) >= m_options.maxDepth)
            return;
        for (std::size_t r = 0; r < node.rows.size(); ++r) {
            path.push_back(static_cast<int>(r));
            collectNodes(*node.rows[r].children, path, out);
            path.pop_back();
        }
    }
    std::vector<int> randomNode(bool needRows) {
        std::vector<std::vector<int>> nodes;
        std::vector<int> path;
        collectNodes(m_root, path, nodes);
        if (needRows)
            std::erase_if(nodes, [&](const std::vector<int>& p) { return refAt(p).rows.empty(); });
        if (nodes.empty())
            return {};
        return nodes[pick(0, static_cast<int>(nodes.size()) - 1)];
    }
    RefNode& refAt(const std::vector<int>& path) {
        RefNode* node = &m_root;
        for (const int r : path)
            node = node->rows[r].children.get();
        return *node;
    }
    ModelIndex indexAt(const std::vector<int>& path) const {
        ModelIndex index;
        for (const int r : path)
            index = m_model->index(r, 0, index);
        return index;
    }

    std::string randomStep() {
        const int kind = pick(0, 99);
        if (kind < 30)
            return insert();
        if (kind < 45)
            return remove();
        if (kind < 60)
            return move();
        if (kind < 72 || (kind < 78 && m_options.maxDepth == 0))
            return change();
        if (kind < 78)
            return columns();
        if (kind < 88)
            return selectOrUnselect();
        if (kind < 93)
            return proxySettings();
        if (kind < 95)
            return reset();
        if (kind < 97)
            return sortModel();
        return persistentHandles();
    }

    std::string insert() {
        std::vector<int> path = randomNode(false);
        if (path.empty() && !m_root.rows.empty() && m_options.maxDepth == 0)
            path.clear();
        RefNode& node = refAt(path);
        const ModelIndex parent = indexAt(path);
        if (static_cast<int>(path.size()) > 0 && !parent.isValid())
            return "insert: no parent";
        const int row = pick(0, static_cast<int>(node.rows.size()));
        const int count = pick(1, 3);
        const bool hadRows = !node.rows.empty();
        // The follow selection unselects the rows standing where the new ones go.
        for (int r = row; r < std::min<int>(row + count, node.rows.size()); ++r)
            for (const RefCell& cell : node.rows[r].cells)
                m_selected.erase(cell.id);
        if (!m_model->insertRows(row, count, parent))
            return "insert refused";
        if (!hadRows && m_model->columnCount(parent) == 0)
            m_model->insertColumns(0, m_options.columns, parent);
        // A node keeps the width it had; a new one takes the run's.
        node.columns = m_model->columnCount(parent);
        std::vector<RefRow> made(count);
        for (int k = 0; k < count; ++k) {
            for (int c = 0; c < node.columns; ++c) {
                const RefCell cell{m_nextId++, pick(0, 40)};
                made[k].cells.push_back(cell);
                const ModelIndex index = m_model->index(row + k, c, parent);
                m_model->setData(index, cell.id, kId);
                m_model->setData(index, cell.value, kDisplay);
            }
        }
        node.rows.insert(node.rows.begin() + row, made.begin(), made.end());
        return "insert " + std::to_string(count) + " at " + std::to_string(row) + " depth " +
               std::to_string(path.size());
    }

    void forget(const RefRow& row) {
        for (const RefCell& cell : row.cells)
            m_selected.erase(cell.id);
        for (const RefRow& child : row.children->rows)
            forget(child);
    }

    std::string remove() {
        const std::vector<int> path = randomNode(true);
        RefNode& node = refAt(path);
        if (node.rows.empty())
            return "nothing to remove";
        const int row = pick(0, static_cast<int>(node.rows.size()) - 1);
        const int count = pick(1, std::min<int>(3, static_cast<int>(node.rows.size()) - row));
        if (!m_model->removeRows(row, count, indexAt(path)))
            return "remove refused";
        for (int r = row; r < row + count; ++r)
            forget(node.rows[r]);
        node.rows.erase(node.rows.begin() + row, node.rows.begin() + row + count);
        return "remove " + std::to_string(count) + " at " + std::to_string(row);
    }

    std::string move() {
        const std::vector<int> from = randomNode(true);
        const std::vector<int> to = m_options.maxDepth == 0 ? from : randomNode(false);
        RefNode& source = refAt(from);
        RefNode& destination = refAt(to);
        if (source.rows.empty())
            return "nothing to move";
        const int row = pick(0, static_cast<int>(source.rows.size()) - 1);
        const int count = pick(1, std::min<int>(3, static_cast<int>(source.rows.size()) - row));
        const int target = pick(0, static_cast<int>(destination.rows.size()));
        const bool moved = m_model->moveRows(indexAt(from), row, count, indexAt(to), target);
        if (!moved)
            return "move refused";
        std::vector<RefRow> block(source.rows.begin() + row, source.rows.begin() + row + count);
        source.rows.erase(source.rows.begin() + row, source.rows.begin() + row + count);
        const int at = &source == &destination && target >= row ? target - count : target;
        destination.rows.insert(destination.rows.begin() + at, block.begin(), block.end());
        if (destination.columns == 0)
            destination.columns = source.columns; // a node without columns takes the moved rows' width
        return "move " + std::to_string(count) + " from " + std::to_string(row) + " to " +
               std::to_string(target);
    }

    std::string change() {
        const std::vector<int> path = randomNode(true);
        RefNode& node = refAt(path);
        if (node.rows.empty())
            return "nothing to change";
        const int row = pick(0, static_cast<int>(node.rows.size()) - 1);
        const int column = pick(0, static_cast<int>(node.rows[row].cells.size()) - 1);
        RefCell& cell = node.rows[row].cells[column];
        cell.value = pick(0, 40);
        m_model->setData(m_model->index(row, column, indexAt(path)), cell.value, kDisplay);
        return "change (" + std::to_string(row) + "," + std::to_string(column) + ") to " +
               std::to_string(cell.value);
    }

    // Columns after the first (the one that holds children) are inserted, removed and moved.
    std::string columns() {
        const std::vector<int> path = randomNode(true);
        RefNode& node = refAt(path);
        if (node.rows.empty())
            return "no columns to change";
        const ModelIndex parent = indexAt(path);
        const int width = node.columns;
        const int action = pick(0, 2);
        if (action == 0) {
            const int at = pick(1, width);
            const int count = pick(1, 2);
            for (RefRow& row : node.rows)
                for (int c = at; c < std::min(at + count, width); ++c)
                    m_selected.erase(row.cells[c].id);
            if (!m_model->insertColumns(at, count, parent))
                return "column insert refused";
            for (std::size_t r = 0; r < node.rows.size(); ++r) {
                for (int c = at; c < at + count; ++c) {
                    const RefCell cell{m_nextId++, pick(0, 40)};
                    node.rows[r].cells.insert(node.rows[r].cells.begin() + c, cell);
                    const ModelIndex index = m_model->index(static_cast<int>(r), c, parent);
                    m_model->setData(index, cell.id, kId);
                    m_model->setData(index, cell.value, kDisplay);
                }
            }
            node.columns += count;
            return "insert " + std::to_string(count) + " columns at " + std::to_string(at);
        }
        if (width < 2)
            return "too narrow";
        const int column = pick(1, width - 1);
        if (action == 1) {
            if (!m_model->removeColumns(column, 1, parent))
                return "column removal refused";
            for (RefRow& row : node.rows) {
                m_selected.erase(row.cells[column].id);
                row.cells.erase(row.cells.begin() + column);
            }
            node.columns -= 1;
            return "remove column " + std::to_string(column);
        }
        const int target = pick(1, width);
        if (!m_model->moveColumns(parent, column, 1, parent, target))
            return "column move refused";
        const int at = target > column ? target - 1 : target;
        for (RefRow& row : node.rows) {
            const RefCell moved = row.cells[column];
            row.cells.erase(row.cells.begin() + column);
            row.cells.insert(row.cells.begin() + at, moved);
        }
        return "move column " + std::to_string(column) + " to " + std::to_string(target);
    }

    std::string selectOrUnselect() {
        const std::vector<int> path = randomNode(true);
        RefNode& node = refAt(path);
        if (node.rows.empty())
            return "nothing to select";
        const int top = pick(0, static_cast<int>(node.rows.size()) - 1);
        const int bottom = pick(top, std::min<int>(top + 4, static_cast<int>(node.rows.size()) - 1));
        const int left = pick(0, node.columns - 1);
        const int right = pick(left, node.columns - 1);
        const ModelIndex parent = indexAt(path);
        const bool selecting = pick(0, 2) > 0;
        const ModelIndex first = m_model->index(top, left, parent);
        const ModelIndex last = m_model->index(bottom, right, parent);
        if (selecting)
            m_selection.select(first, last);
        else
            m_selection.unselect(first, last);
        for (int r = top; r <= bottom; ++r) {
            for (int c = left; c <= right; ++c) {
                if (selecting)
                    m_selected.insert(node.rows[r].cells[c].id);
                else
                    m_selected.erase(node.rows[r].cells[c].id);
            }
        }
        return std::string(selecting ? "select " : "unselect ") + std::to_string(top) + "-" +
               std::to_string(bottom);
    }

    std::string proxySettings() {
        if (pick(0, 1) == 0) {
            m_proxy->modulus = pick(2, 5);
            m_proxy->invalidateFilter();
            return "filter modulus " + std::to_string(m_proxy->modulus);
        }
        m_proxy->sort(0, m_proxy->sortOrder() == ModelBase::Ascending ? ModelBase::Descending
                                                                      : ModelBase::Ascending);
        return "sort order flipped";
    }

    // A list sorts itself stably by its values (a layout change: the following selection clears); a tree
    // does not sort.
    std::string sortModel() {
        const bool descending = pick(0, 1) == 1;
        // A proxy's sort orders the proxy itself; only the models under test sort their own rows.
        if (std::dynamic_pointer_cast<ModelSortFilterProxy>(m_model))
            return "no sort through a proxy";
        m_model->sort(0, descending ? ModelBase::Descending : ModelBase::Ascending);
        if (m_options.maxDepth > 0 || m_root.rows.size() < 2)
            return "sort (nothing moves)";
        std::stable_sort(m_root.rows.begin(), m_root.rows.end(),
                         [descending](const RefRow& a, const RefRow& b) {
                             return descending ? a.cells.front().value > b.cells.front().value
                                               : a.cells.front().value < b.cells.front().value;
                         });
        m_selected.clear();
        return descending ? "sort descending" : "sort ascending";
    }

    std::string reset() {
        m_model->clear();
        m_root.rows.clear();
        m_selected.clear();
        for (Handle& h : m_sourceHandles)
            h.dead = true;
        for (Handle& h : m_proxyHandles)
            h.dead = true;
        return "reset";
    }

    // Keeps a few persistent indexes on random cells of the model and of the proxy.
    std::string persistentHandles() {
        std::vector<std::pair<std::vector<int>, int>> cells;
        std::vector<int> path;
        listCells(m_root, path, cells);
        if (cells.empty())
            return "no cells for handles";
        for (int k = 0; k < 4; ++k) {
            const auto& [at, column] = cells[pick(0, static_cast<int>(cells.size()) - 1)];
            std::vector<int> parentPath(at.begin(), at.end() - 1);
            const ModelIndex index = m_model->index(at.back(), column, indexAt(parentPath));
            const int id = m_model->data(index, kId).toInt();
            m_sourceHandles.push_back({std::make_unique<ModelIndexPersistent>(index), id, false});
            const ModelIndex proxied = m_proxy->mapFromSource(index);
            if (proxied.isValid() && visible(id))
                m_proxyHandles.push_back({std::make_unique<ModelIndexPersistent>(proxied), id, false});
        }
        return "handles";
    }

    void listCells(const RefNode& node, std::vector<int>& path,
                   std::vector<std::pair<std::vector<int>, int>>& out) {
        for (std::size_t r = 0; r < node.rows.size(); ++r) {
            path.push_back(static_cast<int>(r));
            for (int c = 0; c < static_cast<int>(node.rows[r].cells.size()); ++c)
                out.emplace_back(path, c);
            listCells(*node.rows[r].children, path, out);
            path.pop_back();
        }
    }

    // Where each id stands: path of rows and column, and whether the proxy shows it.
    struct Place {
        std::vector<int> path;
        int column = 0;
        bool visible = false;
    };
    void placeAll(const RefNode& node, std::vector<int>& path, bool parentVisible) {
        for (std::size_t r = 0; r < node.rows.size(); ++r) {
            const RefRow& row = node.rows[r];
            const bool rowVisible = parentVisible && m_proxy->accepts(row.cells.front().value);
            path.push_back(static_cast<int>(r));
            for (int c = 0; c < static_cast<int>(row.cells.size()); ++c)
                m_places[row.cells[c].id] = {path, c, rowVisible};
            placeAll(*row.children, path, rowVisible);
            path.pop_back();
        }
    }
    bool visible(int id) const {
        const auto it = m_places.find(id);
        return it != m_places.end() && it->second.visible;
    }

    std::string compareSource(const RefNode& node, const ModelIndex& parent) {
        if (m_model->rowCount(parent) != static_cast<int>(node.rows.size()))
            return "model rows " + std::to_string(m_model->rowCount(parent)) +
                   " != " + std::to_string(node.rows.size());
        if (!node.rows.empty() && m_model->columnCount(parent) != node.columns)
            return "model columns differ";
        for (std::size_t r = 0; r < node.rows.size(); ++r) {
            if (static_cast<int>(node.rows[r].cells.size()) != node.columns)
                return "reference row of another width";
            for (int c = 0; c < node.columns; ++c) {
                const ModelIndex cell = m_model->index(static_cast<int>(r), c, parent);
                const RefCell& ref = node.rows[r].cells[c];
                if (m_model->data(cell, kId).toInt(-1) != ref.id ||
                    m_model->data(cell, kDisplay).toInt(-1) != ref.value)
                    return "cell " + std::to_string(r) + "," + std::to_string(c) + " differs";
                if (m_selection.isSelected(cell) != (m_selected.count(ref.id) > 0)) {
                    std::string ranges;
                    for (const auto& range : m_selection.ranges())
                        ranges += " [" + std::to_string(range.first.row()) + "," +
                                  std::to_string(range.first.column()) + "-" +
                                  std::to_string(range.last.row()) + "," +
                                  std::to_string(range.last.column()) + " p" +
                                  std::to_string(range.first.parent().row()) + "/" +
                                  std::to_string(range.last.parent().row()) + "]";
                    return "selection of id " + std::to_string(ref.id) + " differs at " + std::to_string(r) +
                           "," + std::to_string(c) + " under row " + std::to_string(parent.row()) +
                           " expected " + std::to_string(m_selected.count(ref.id)) + ranges;
                }
            }
            if (const std::string fault =
                    compareSource(*node.rows[r].children, m_model->index(static_cast<int>(r), 0, parent));
                !fault.empty())
                return fault;
        }
        return {};
    }

    std::string compareProxy(const RefNode& node, const ModelIndex& proxyParent) {
        std::map<int, const RefRow*> expected;
        for (const RefRow& row : node.rows)
            if (m_proxy->accepts(row.cells.front().value))
                expected[row.cells.front().id] = &row;
        const int rows = m_proxy->rowCount(proxyParent);
        if (rows != static_cast<int>(expected.size()))
            return "proxy rows " + std::to_string(rows) + " != " + std::to_string(expected.size());
        const bool descending = m_proxy->sortOrder() == ModelBase::Descending;
        int previous = descending ? 1 << 30 : -1;
        for (int r = 0; r < rows; ++r) {
            const ModelIndex first = m_proxy->index(r, 0, proxyParent);
            const int id = m_proxy->data(first, kId).toInt(-1);
            const int value = m_proxy->data(first, kDisplay).toInt(-1);
            const auto it = expected.find(id);
            if (it == expected.end())
                return "proxy shows id " + std::to_string(id) + " it should not";
            if (descending ? value > previous : value < previous)
                return "proxy rows out of order";
            previous = value;
            if (m_proxy->columnCount(proxyParent) != node.columns)
                return "proxy columns " + std::to_string(m_proxy->columnCount(proxyParent)) +
                       " under a parent with " + std::to_string(rows) + " rows";
            if (const std::string fault = compareProxy(*it->second->children, first); !fault.empty())
                return fault;
        }
        return {};
    }

    std::string checkHandles(std::vector<Handle>& handles, bool proxy) {
        for (Handle& h : handles) {
            const ModelBase& model = proxy ? static_cast<const ModelBase&>(*m_proxy) : *m_model;
            const auto place = m_places.find(h.id);
            const bool alive = !h.dead && place != m_places.end() && (!proxy || place->second.visible);
            if (!alive) {
                h.dead = true;
                if (h.handle->isValid())
                    return std::string(proxy ? "proxy" : "model") + " handle on gone id " +
                           std::to_string(h.id) + " is still valid";
                continue;
            }
            if (!h.handle->isValid() || h.handle->model() != &model ||
                model.data(h.handle->index(), kId).toInt(-1) != h.id)
                return std::string(proxy ? "proxy" : "model") + " handle lost id " + std::to_string(h.id);
            if (!proxy && h.handle->index() != m_model->index(place->second.path.back(), place->second.column,
                                                              indexAt({place->second.path.begin(),
                                                                       place->second.path.end() - 1})))
                return "model handle on id " + std::to_string(h.id) + " stands elsewhere";
        }
        std::erase_if(handles, [](const Handle& h) { return h.dead; });
        return {};
    }

    std::string check() {
        m_places.clear();
        std::vector<int> path;
        placeAll(m_root, path, true);
        for (ModelTester* tester : {&m_sourceTester, m_proxyTester.get()}) {
            tester->checkStructure(m_options.maxDepth + 1);
            if (!tester->errors().empty())
                return (tester == &m_sourceTester ? "model: " : "proxy: ") + tester->errors().front();
        }
        if (std::string fault = compareSource(m_root, ModelIndex()); !fault.empty())
            return fault;
        if (std::string fault = compareProxy(m_root, ModelIndex()); !fault.empty())
            return fault;
        if (std::string fault = checkHandles(m_sourceHandles, false); !fault.empty())
            return fault;
        return checkHandles(m_proxyHandles, true);
    }

    Options m_options;
    std::mt19937 m_random;
    std::shared_ptr<ModelBase> m_model;
    std::shared_ptr<TestProxy> m_proxy;
    ModelTester m_sourceTester;
    std::unique_ptr<ModelTester> m_proxyTester;
    ModelSelection m_selection;
    RefNode m_root;
    int m_nextId = 1;
    std::set<int> m_selected;
    std::vector<Handle> m_sourceHandles;
    std::vector<Handle> m_proxyHandles;
    std::map<int, Place> m_places;
};

RandomModelRun::RandomModelRun(std::shared_ptr<ModelBase> model, Options options)
    : m_impl(std::make_unique<Impl>(std::move(model), options)) {}

RandomModelRun::~RandomModelRun() = default;

std::string RandomModelRun::run() {
    return m_impl->run();
}

int RandomModelRun::stepsDone() const {
    return m_impl->m_step;
}

} // namespace F2
