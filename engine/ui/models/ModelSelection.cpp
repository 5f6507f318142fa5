#include "engine/ui/models/ModelSelection.h"

#include "engine/base/Logger.h"

#include <algorithm>

namespace F2 {

ModelSelection::ModelSelection(const std::shared_ptr<ModelBase>& model)
    : m_model(model) {
    if (model)
        connectModel(*model);
}

bool ModelSelection::rangeTest(const ModelIndex& first, const ModelIndex& last, const char* operation) const {
    if (!first.isValid() || !last.isValid())
        return false;
    if (last.row() < first.row() || last.column() < first.column()) {
        getLogger().error("Wrong range for 'ModelSelection::{}'!", operation);
        return false;
    }
    return !m_model.expired();
}

bool ModelSelection::isRangeInside(const Cells& a, const Cells& b) {
    return a.first.isValid() && a.last.model() && b.first.isValid() && a.first.parent() == b.first.parent() &&
           a.last.parent() == b.last.parent() && a.first.row() >= b.first.row() &&
           a.first.column() >= b.first.column() && b.last.row() >= a.last.row() &&
           b.last.column() >= a.last.column();
}

bool ModelSelection::tryMerge(Cells& a, const Cells& b) {
    if (a.first.parent() != b.first.parent())
        return false;
    // Two ranges over the same columns (rows) that overlap or touch along the rows (columns) become
    // their union; a range inside the other one gives the larger one, never the smaller.
    const auto joins = [](int aFirst, int aLast, int bFirst, int bLast) {
        return bFirst <= aLast + 1 && aFirst <= bLast + 1;
    };
    const bool sameColumns = a.first.column() == b.first.column() && a.last.column() == b.last.column();
    const bool sameRows = a.first.row() == b.first.row() && a.last.row() == b.last.row();
    if (sameColumns && joins(a.first.row(), a.last.row(), b.first.row(), b.last.row())) {
        if (b.first.row() < a.first.row())
            a.first = b.first;
        if (b.last.row() > a.last.row())
            a.last = b.last;
        return true;
    }
    if (sameRows && joins(a.first.column(), a.last.column(), b.first.column(), b.last.column())) {
        if (b.first.column() < a.first.column())
            a.first = b.first;
        if (b.last.column() > a.last.column())
            a.last = b.last;
        return true;
    }
    return false;
}

void ModelSelection::eraseRanges(const std::vector<std::size_t>& positions) {
    std::vector<bool> drop(m_ranges.size(), false);
    for (const std::size_t p : positions)
        drop[p] = true;
    std::size_t i = 0;
    std::erase_if(m_ranges, [&](const Range&) { return drop[i++]; });
}

bool ModelSelection::addRange(Cells& range) {
    bool firstPass = true;
    bool merged = true;
    while (merged) {
        merged = false;
        std::vector<std::size_t> marked;
        for (std::size_t i = 0; i < m_ranges.size(); ++i) {
            const Cells stored = cellsOf(m_ranges[i]);
            if (!stored.first.isValid() || !stored.last.isValid()) {
                marked.push_back(i);
            } else if (isRangeInside(range, stored)) {
                if (firstPass)
                    return false;
                marked.push_back(i);
            } else if (isRangeInside(stored, range)) {
                marked.push_back(i);
            } else if (tryMerge(range, stored)) {
                marked.push_back(i);
                merged = true;
                break;
            }
        }
        eraseRanges(marked);
        firstPass = false;
    }
    return true;
}

void ModelSelection::select(const ModelIndex& first, const ModelIndex& last) {
    if (!rangeTest(first, last, "select"))
        return;
    Cells range{first, last};
    if (!addRange(range))
        return;
    append(range);
    selected.emit(first, last);
}

ModelSelection::Cells ModelSelection::cellsAt(const ModelIndex& parent, int firstRow, int lastRow,
                                              int firstColumn, int lastColumn) const {
    const auto model = m_model.lock();
    if (!model)
        return {};
    return {model->index(firstRow, firstColumn, parent), model->index(lastRow, lastColumn, parent)};
}

std::vector<ModelSelection::Cells> ModelSelection::subtract(const Cells& range, const Cells& removed) const {
    const int top = range.first.row();
    const int bottom = range.last.row();
    const int left = range.first.column();
    const int right = range.last.column();
    const int cutTop = std::max(top, removed.first.row());
    const int cutBottom = std::min(bottom, removed.last.row());
    const int cutLeft = std::max(left, removed.first.column());
    const int cutRight = std::min(right, removed.last.column());
    // Only the cells both ranges share leave the selection.
    if (cutTop > cutBottom || cutLeft > cutRight)
        return {};
    const ModelIndex parent = range.first.parent();
    std::vector<Cells> pieces;
    if (top < cutTop)
        pieces.push_back(cellsAt(parent, top, cutTop - 1, left, right));
    if (cutBottom < bottom)
        pieces.push_back(cellsAt(parent, cutBottom + 1, bottom, left, right));
    if (left < cutLeft)
        pieces.push_back(cellsAt(parent, cutTop, cutBottom, left, cutLeft - 1));
    if (cutRight < right)
        pieces.push_back(cellsAt(parent, cutTop, cutBottom, cutRight + 1, right));
    return pieces;
}

void ModelSelection::mergeInto(Cells piece) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < m_ranges.size(); ++i) {
            if (tryMerge(piece, cellsOf(m_ranges[i]))) {
                m_ranges.erase(m_ranges.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    append(piece);
}

bool ModelSelection::removeRange(const Cells& removed) {
    std::vector<std::size_t> marked;
    std::vector<Cells> kept;
    for (std::size_t i = 0; i < m_ranges.size(); ++i) {
        const Cells stored = cellsOf(m_ranges[i]);
        if (!stored.first.isValid() || !stored.last.isValid()) {
            marked.push_back(i);
        } else if (stored.first.parent() == removed.first.parent()) {
            if (isRangeInside(stored, removed)) {
                marked.push_back(i);
            } else if (auto pieces = subtract(stored, removed); !pieces.empty()) {
                marked.push_back(i);
                kept.insert(kept.end(), pieces.begin(), pieces.end());
            }
        }
    }
    eraseRanges(marked);
    for (const Cells& piece : kept)
        mergeInto(piece);
    return !marked.empty();
}

void ModelSelection::unselect(const ModelIndex& first, const ModelIndex& last) {
    if (!rangeTest(first, last, "unselect"))
        return;
    if (removeRange({first, last}))
        unselected.emit(first, last);
}

bool ModelSelection::isSelectedRange(const ModelIndex& first, const ModelIndex& last) const {
    if (!rangeTest(first, last, "isSelected"))
        return false;
    const Cells query{first, last};
    return std::any_of(m_ranges.begin(), m_ranges.end(),
                       [&](const Range& range) { return isRangeInside(query, cellsOf(range)); });
}

bool ModelSelection::isRowSelected(const ModelIndex& index) const {
    const auto model = m_model.lock();
    if (!index.isValid() || !model)
        return false;
    const int columns = model->columnCount(ModelIndex());
    for (int c = 0; c < columns; ++c) {
        if (isSelected(index.sibling(index.row(), c)))
            return true;
    }
    return false;
}

void ModelSelection::clear() {
    const auto model = m_model.lock();
    if (!model || model->rowCount(ModelIndex()) == 0 || model->columnCount(ModelIndex()) == 0)
        return;
    while (!m_ranges.empty()) {
        const std::size_t before = m_ranges.size();
        const Cells front = cellsOf(m_ranges.front());
        if (front.first.isValid() && front.last.isValid())
            unselect(front.first, front.last);
        if (m_ranges.size() == before)
            m_ranges.erase(m_ranges.begin());
    }
}

void ModelSelection::normalize() {
    const std::vector<Range> copies = std::move(m_ranges);
    m_ranges.clear();
    for (const Range& range : copies) {
        Cells cells = cellsOf(range);
        if (cells.first.isValid() && cells.last.isValid() && addRange(cells))
            append(cells);
    }
}

std::vector<ModelSelection::Cells> ModelSelection::splitForMove(const Cells& range, int blockFirst,
                                                                int blockLast, bool vertical) const {
    const auto along = [vertical](const ModelIndex& i) { return vertical ? i.row() : i.column(); };
    const int first = along(range.first);
    const int last = along(range.last);
    if (blockLast < first || last < blockFirst || (blockFirst <= first && last <= blockLast))
        return {};
    const int o1 = std::max(first, blockFirst);
    const int o2 = std::min(last, blockLast);
    const ModelIndex parent = range.first.parent();
    const auto piece = [&](int a, int b) {
        return vertical ? cellsAt(parent, a, b, range.first.column(), range.last.column())
                        : cellsAt(parent, range.first.row(), range.last.row(), a, b);
    };
    std::vector<Cells> pieces;
    if (first < o1)
        pieces.push_back(piece(first, o1 - 1));
    pieces.push_back(piece(o1, o2));
    if (last > o2)
        pieces.push_back(piece(o2 + 1, last));
    return pieces;
}

void ModelSelection::prepareMove(const ModelIndex& sourceParent, int first, int last,
                                 const ModelIndex& destinationParent, int destination, bool vertical) {
    std::vector<std::size_t> marked;
    std::vector<Cells> kept;
    for (std::size_t i = 0; i < m_ranges.size(); ++i) {
        const Cells stored = cellsOf(m_ranges[i]);
        if (!stored.first.isValid() || !stored.last.isValid()) {
            marked.push_back(i);
            continue;
        }
        const ModelIndex parent = stored.first.parent();
        std::vector<Cells> pieces{stored};
        bool cut = false;
        // The moved block, and the single row (column) at the destination, each cut the ranges they split.
        const auto cutBy = [&](int blockFirst, int blockLast) {
            std::vector<Cells> next;
            for (const Cells& piece : pieces) {
                auto parts = splitForMove(piece, blockFirst, blockLast, vertical);
                cut = cut || !parts.empty();
                if (parts.empty())
                    next.push_back(piece);
                else
                    next.insert(next.end(), parts.begin(), parts.end());
            }
            pieces = std::move(next);
        };
        if (parent == sourceParent)
            cutBy(first, last);
        if (parent == destinationParent)
            cutBy(destination, destination);
        if (cut) {
            marked.push_back(i);
            kept.insert(kept.end(), pieces.begin(), pieces.end());
        }
    }
    eraseRanges(marked);
    for (const Cells& piece : kept)
        append(piece);
}

void ModelSelection::unselectBand(const ModelIndex& parent, int first, int last, bool rows) {
    const auto model = m_model.lock();
    if (!model)
        return;
    const int across = rows ? model->columnCount(parent) : model->rowCount(parent);
    const int end = std::max(across - 1, 0);
    // Rows (columns) about to be inserted may reach past the last existing one: a range through the
    // insertion point must still be cut there, or it would stretch over the new rows.
    last = std::min(last, (rows ? model->rowCount(parent) : model->columnCount(parent)) - 1);
    if (last < first)
        return;
    if (rows)
        unselect(model->index(first, 0, parent), model->index(last, end, parent));
    else
        unselect(model->index(0, first, parent), model->index(end, last, parent));
}

void ModelSelection::layoutAboutToBeChanged(const ModelBase::Parents& parents) {
    if (parents.empty()) {
        clear();
        return;
    }
    for (const ModelIndexPersistent& parent : parents) {
        const ModelIndex index = parent.index();
        if (!index.isValid()) {
            clear();
            continue;
        }
        const int rows = index.model()->rowCount(index);
        const int columns = index.model()->columnCount(index);
        if (rows > 0 && columns > 0)
            unselect(index.model()->index(0, 0, index), index.model()->index(rows - 1, columns - 1, index));
    }
}

void ModelSelection::connectModel(ModelBase& model) {
    m_connections.clear();
    const auto band = [this](bool rows) {
        return [this, rows](const ModelIndex& parent, int first, int last) {
            if (m_follow)
                unselectBand(parent, first, last, rows);
            else
                clear();
        };
    };
    const auto aboutToMove = [this](bool vertical) {
        return [this, vertical](const ModelIndex& sourceParent, int first, int last,
                                const ModelIndex& destinationParent, int destination) {
            if (m_follow)
                prepareMove(sourceParent, first, last, destinationParent, destination, vertical);
            else
                clear();
        };
    };
    const auto moved = [this](const ModelIndex&, int, int, const ModelIndex&, int) {
        if (m_follow)
            normalize();
    };
    auto& c = m_connections;
    c.push_back(model.rowsAboutToBeInserted.connect(band(true)));
    c.push_back(model.rowsAboutToBeRemoved.connect(band(true)));
    c.push_back(model.columnsAboutToBeInserted.connect(band(false)));
    c.push_back(model.columnsAboutToBeRemoved.connect(band(false)));
    c.push_back(model.rowsAboutToBeMoved.connect(aboutToMove(true)));
    c.push_back(model.rowsMoved.connect(moved));
    c.push_back(model.columnsAboutToBeMoved.connect(aboutToMove(false)));
    c.push_back(model.columnsMoved.connect(moved));
    c.push_back(model.modelAboutToBeReset.connect([this] { clear(); }));
    c.push_back(model.layoutAboutToBeChanged.connect(
        [this](const ModelBase::Parents& parents) { layoutAboutToBeChanged(parents); }));
}

} // namespace F2
