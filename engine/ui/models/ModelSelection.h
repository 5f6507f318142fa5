#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/models/ModelBase.h"

#include <memory>
#include <vector>

namespace F2 {

// The selected cells of one model, as rectangles of persistent indexes under one parent each. Selecting
// merges rectangles that overlap or touch; unselecting cuts them into the pieces outside the removed
// area. Structural changes of the model adjust the selection when it follows changes, else clear it.
// Holds its model weakly: once the model is gone every operation does nothing.
class ModelSelection {
public:
    struct Range {
        ModelIndexPersistent first;
        ModelIndexPersistent last;
    };

    explicit ModelSelection(const std::shared_ptr<ModelBase>& model);
    ModelSelection(const ModelSelection&) = delete;
    ModelSelection& operator=(const ModelSelection&) = delete;

    // With the (first, last) the caller passed, after the selection grew or shrank.
    signal<void(const ModelIndex&, const ModelIndex&)> selected;
    signal<void(const ModelIndex&, const ModelIndex&)> unselected;

    void select(const ModelIndex& first, const ModelIndex& last);
    void select(const ModelIndex& index) { select(index, index); }
    void unselect(const ModelIndex& first, const ModelIndex& last);
    void unselect(const ModelIndex& index) { unselect(index, index); }
    // True when one stored range holds the whole query range.
    bool isSelectedRange(const ModelIndex& first, const ModelIndex& last) const;
    bool isSelected(const ModelIndex& index) const { return isSelectedRange(index, index); }
    bool isRowSelected(const ModelIndex& index) const;
    void clear();
    void setFollowChanges(bool follow) { m_follow = follow; }
    bool followChanges() const { return m_follow; }
    const std::vector<Range>& ranges() const { return m_ranges; }

private:
    // A range as the indexes its ends stand at now.
    struct Cells {
        ModelIndex first;
        ModelIndex last;
    };

    static Cells cellsOf(const Range& range) { return {range.first.index(), range.last.index()}; }
    static bool isRangeInside(const Cells& a, const Cells& b);
    static bool tryMerge(Cells& a, const Cells& b);
    bool rangeTest(const ModelIndex& first, const ModelIndex& last, const char* operation) const;
    bool addRange(Cells& range);
    bool removeRange(const Cells& removed);
    void mergeInto(Cells piece);
    void eraseRanges(const std::vector<std::size_t>& positions);
    void append(const Cells& cells) { m_ranges.push_back({cells.first, cells.last}); }
    std::vector<Cells> subtract(const Cells& range, const Cells& removed) const;
    // The pieces of a range cut by a block of rows (columns) blockFirst..blockLast; none when the block
    // does not split it.
    std::vector<Cells> splitForMove(const Cells& range, int blockFirst, int blockLast, bool vertical) const;
    Cells cellsAt(const ModelIndex& parent, int firstRow, int lastRow, int firstColumn, int lastColumn) const;
    void normalize();
    void prepareMove(const ModelIndex& sourceParent, int first, int last, const ModelIndex& destinationParent,
                     int destination, bool vertical);
    void unselectBand(const ModelIndex& parent, int first, int last, bool rows);
    void layoutAboutToBeChanged(const ModelBase::Parents& parents);
    void connectModel(ModelBase& model);

    std::weak_ptr<ModelBase> m_model;
    bool m_follow = false;
    std::vector<Range> m_ranges;
    std::vector<connection> m_connections;
};

} // namespace F2
