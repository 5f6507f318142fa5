#include "engine/ui/models/testing/ModelTester.h"

#include <string>

namespace F2 {

namespace {

std::string describe(const ModelIndex& index) {
    if (!index.isValid())
        return "root";
    return "(" + std::to_string(index.row()) + "," + std::to_string(index.column()) + ")";
}

} // namespace

ModelTester::ModelTester(const std::shared_ptr<ModelBase>& model)
    : m_model(model) {
    ModelBase& m = *model;
    auto& c = m_connections;
    const auto aboutTo = [this](const char* kind, bool rows) {
        return [this, kind, rows](const ModelIndex& parent, int first, int last) {
            const auto model = m_model.lock();
            if (first < 0 || last < first)
                fault(std::string(kind) + " with a bad range");
            open({kind, parent, first, last, ModelIndex(), 0,
                  rows ? model->rowCount(parent) : model->columnCount(parent), 0});
        };
    };
    const auto done = [this](const char* kind, bool rows, int sign) {
        return [this, kind, rows, sign](const ModelIndex& parent, int first, int last) {
            const Open pending = close(kind, parent, first, last);
            const auto model = m_model.lock();
            const int now = rows ? model->rowCount(parent) : model->columnCount(parent);
            if (now != pending.countBefore + sign * (last - first + 1))
                fault(std::string(kind) + " under " + describe(parent) + ": count " + std::to_string(now) +
                      " after " + std::to_string(pending.countBefore));
        };
    };
    c.push_back(m.rowsAboutToBeInserted.connect(aboutTo("rowsInserted", true)));
    c.push_back(m.rowsInserted.connect(done("rowsInserted", true, 1)));
    c.push_back(m.rowsAboutToBeRemoved.connect(aboutTo("rowsRemoved", true)));
    c.push_back(m.rowsRemoved.connect(done("rowsRemoved", true, -1)));
    c.push_back(m.columnsAboutToBeInserted.connect(aboutTo("columnsInserted", false)));
    c.push_back(m.columnsInserted.connect(done("columnsInserted", false, 1)));
    c.push_back(m.columnsAboutToBeRemoved.connect(aboutTo("columnsRemoved", false)));
    c.push_back(m.columnsRemoved.connect(done("columnsRemoved", false, -1)));
    const auto aboutToMove = [this](const char* kind, bool rows) {
        return [this, kind, rows](const ModelIndex& parent, int first, int last,
                                  const ModelIndex& destination, int destinationChild) {
            const auto model = m_model.lock();
            const auto count = [&](const ModelIndex& p) {
                return rows ? model->rowCount(p) : model->columnCount(p);
            };
            open({kind, parent, first, last, destination, destinationChild, count(parent),
                  count(destination)});
        };
    };
    const auto moved = [this](const char* kind, bool rows) {
        return [this, kind, rows](const ModelIndex& parent, int first, int last,
                                  const ModelIndex& destination, int destinationChild) {
            const Open pending = close(kind, parent, first, last);
            if (pending.destination != destination || pending.destinationChild != destinationChild)
                fault(std::string(kind) + ": destination differs from the announced one");
            const auto model = m_model.lock();
            const auto count = [&](const ModelIndex& p) {
                return rows ? model->rowCount(p) : model->columnCount(p);
            };
            // The parents may have moved themselves; only same-parent moves keep counts checkable here.
            if (parent == destination && count(parent) != pending.countBefore)
                fault(std::string(kind) + ": a move within one parent changed its count");
        };
    };
    c.push_back(m.rowsAboutToBeMoved.connect(aboutToMove("rowsMoved", true)));
    c.push_back(m.rowsMoved.connect(moved("rowsMoved", true)));
    c.push_back(m.columnsAboutToBeMoved.connect(aboutToMove("columnsMoved", false)));
    c.push_back(m.columnsMoved.connect(moved("columnsMoved", false)));
    c.push_back(m.modelAboutToBeReset.connect([this] { open({"reset"}); }));
    c.push_back(m.modelReset.connect([this] { close("reset", ModelIndex(), 0, 0); }));
    c.push_back(m.layoutAboutToBeChanged.connect([this](const ModelBase::Parents& parents) {
        open({"layout", ModelIndex(), static_cast<int>(parents.size()), static_cast<int>(parents.size())});
    }));
    c.push_back(m.layoutChanged.connect([this](const ModelBase::Parents& parents) {
        close("layout", ModelIndex(), static_cast<int>(parents.size()), static_cast<int>(parents.size()));
    }));
    c.push_back(m.dataChanged.connect([this](const ModelIndex& topLeft, const ModelIndex& bottomRight) {
        ++m_signals;
        const auto model = m_model.lock();
        if (!topLeft.isValid() || !bottomRight.isValid() || topLeft.model() != model.get() ||
            topLeft.parent() != bottomRight.parent() || bottomRight.row() < topLeft.row() ||
            bottomRight.column() < topLeft.column())
            fault("dataChanged with a bad range " + describe(topLeft) + "-" + describe(bottomRight));
        else if (bottomRight.row() >= model->rowCount(topLeft.parent()) ||
                 bottomRight.column() >= model->columnCount(topLeft.parent()))
            fault("dataChanged past the model's cells");
    }));
}

void ModelTester::fault(const std::string& text) {
    m_errors.push_back(text);
}

void ModelTester::open(Open pending) {
    ++m_signals;
    m_open.push_back(std::move(pending));
}

ModelTester::Open ModelTester::close(const std::string& kind, const ModelIndex& parent, int first, int last) {
    ++m_signals;
    if (m_open.empty()) {
        fault(kind + " done without its begin");
        return {kind};
    }
    Open top = m_open.back();
    m_open.pop_back();
    if (top.kind != kind || top.first != first || top.last != last ||
        (kind != "reset" && kind != "layout" && top.parent != parent))
        fault(kind + " " + std::to_string(first) + "-" + std::to_string(last) + " closes " + top.kind + " " +
              std::to_string(top.first) + "-" + std::to_string(top.last));
    return top;
}

void ModelTester::checkStructure(int maxDepth) {
    if (!m_open.empty())
        fault("a begin signal is still open: " + m_open.back().kind);
    checkLevel(ModelIndex(), 0, maxDepth);
}

void ModelTester::checkLevel(const ModelIndex& parent, int depth, int maxDepth) {
    const auto model = m_model.lock();
    const int rows = model->rowCount(parent);
    const int columns = model->columnCount(parent);
    if (rows < 0 || columns < 0)
        fault("negative count under " + describe(parent));
    if (model->hasChildren(parent) != (rows > 0 && columns > 0))
        fault("hasChildren disagrees with the counts under " + describe(parent));
    if (model->index(rows, 0, parent).isValid() || model->index(0, columns, parent).isValid() ||
        model->index(-1, 0, parent).isValid())
        fault("an index outside " + describe(parent) + " is valid");
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const ModelIndex cell = model->index(r, c, parent);
            if (!cell.isValid() || cell.row() != r || cell.column() != c || cell.model() != model.get()) {
                fault("index " + std::to_string(r) + "," + std::to_string(c) + " under " + describe(parent) +
                      " is wrong");
                continue;
            }
            if (model->parent(cell) != parent)
                fault("the parent of " + describe(cell) + " is not " + describe(parent));
            if (cell.sibling(r, c) != cell || model->sibling(0, 0, cell) != model->index(0, 0, parent))
                fault("siblings of " + describe(cell) + " disagree with index()");
            (void)model->data(cell, "display");
            if (depth < maxDepth)
                checkLevel(cell, depth + 1, maxDepth);
        }
    }
}

} // namespace F2
