#pragma once

#include "engine/ui/models/ModelProxyBase.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace F2 {

// Presents a source model with rows and columns hidden by filter predicates and the rows of every level
// sorted by one column. Keeps, per source parent that was looked at, a two-way mapping between source
// and proxy positions; follows every change signal of the source incrementally with signals of its own,
// and keeps its persistent indexes on the same source cells. Subclasses override filterAcceptsRow,
// filterAcceptsColumn and lessThan and call invalidateFilter when their filter settings change.
class ModelSortFilterProxy : public ModelProxyBase {
public:
    struct Mapping {
        std::vector<int> sourceRows;    // proxy row -> source row
        std::vector<int> sourceColumns; // proxy column -> source column
        std::vector<int> proxyRows;     // source row -> proxy row, -1 when hidden
        std::vector<int> proxyColumns;  // source column -> proxy column, -1 when hidden
        std::vector<ModelIndex> mappedChildren;
        ModelIndex sourceParent;
    };

    ModelSortFilterProxy();
    explicit ModelSortFilterProxy(std::shared_ptr<ModelBase> source);
    ~ModelSortFilterProxy() override;

    ModelIndex index(int row, int column, const ModelIndex& parent = ModelIndex()) const override;
    ModelValue data(const ModelIndex& index, std::string_view role) const override;
    const ModelValue* dataPointer(const ModelIndex& index, std::string_view role) const override;
    ModelIndex parent(const ModelIndex& index) const override;
    ModelIndex sibling(int row, int column, const ModelIndex& index) const override;
    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    int columnCount(const ModelIndex& parent = ModelIndex()) const override;
    bool hasChildren(const ModelIndex& parent = ModelIndex()) const override;
    bool setData(const ModelIndex& index, const ModelValue& value, std::string_view role) override;
    bool insertRows(int row, int count, const ModelIndex& parent = ModelIndex()) override;
    bool removeRows(int row, int count, const ModelIndex& parent = ModelIndex()) override;
    bool insertColumns(int column, int count, const ModelIndex& parent = ModelIndex()) override;
    bool removeColumns(int column, int count, const ModelIndex& parent = ModelIndex()) override;
    void clear() override;
    bool canFetchMore(const ModelIndex& parent) const override;
    void fetchMore(const ModelIndex& parent) override;
    void sort(int column, SortOrder order) override;

    ModelIndex mapFromSource(const ModelIndex& sourceIndex) const override;
    ModelIndex mapToSource(const ModelIndex& proxyIndex) const override;
    void setSourceModel(std::shared_ptr<ModelBase> model) override;

    // Turning it on re-sorts.
    void setDynamicSortFilter(bool on);
    bool dynamicSortFilter() const { return m_dynamicSortFilter; }
    // A row is also accepted when one of its direct children is; takes effect with the next filtering.
    void setRecursiveFiltering(bool on) { m_recursiveFiltering = on; }
    bool recursiveFiltering() const { return m_recursiveFiltering; }
    // Drops every mapping inside a layout change.
    void invalidate();
    // Re-filters the mapped levels with signals for the rows that appear and disappear.
    void invalidateFilter();
    // Re-sorts every mapped level inside a layout change.
    void sortAll();

    int sortColumn() const { return m_proxySortColumn; }
    SortOrder sortOrder() const { return m_sortOrder; }

protected:
    virtual bool filterAcceptsRow(int sourceRow, const ModelIndex& sourceParent) const;
    virtual bool filterAcceptsColumn(int sourceColumn, const ModelIndex& sourceParent) const;
    // By the "display" values of two source cells; an invalid cell sorts first.
    virtual bool lessThan(const ModelIndex& left, const ModelIndex& right) const;

private:
    enum class Orientation { Rows, Columns };
    struct Interval {
        int first;
        int last;
    };
    struct PersistentPair {
        ModelIndex proxy;
        ModelIndexPersistent source;
    };
    using MappingPtr = std::shared_ptr<Mapping>;

    // Entries of positions from `from` on (all of them, after filling with -1).
    static void buildSourceToProxy(const std::vector<int>& proxyToSource, std::vector<int>& sourceToProxy,
                                   std::size_t from);
    static void rebuildSourceToProxy(const std::vector<int>& proxyToSource, std::vector<int>& sourceToProxy);

    // The vectors of one orientation: proxy to source, then source to proxy.
    static std::pair<std::vector<int>&, std::vector<int>&> sides(Mapping& m, Orientation orientation);
    // False when the source parent is valid but not visible in the proxy.
    bool proxyParentOf(const ModelIndex& sourceParent, ModelIndex& proxyParent) const;
    // The mapping a source change under the parent touches; null when none or the range is negative.
    MappingPtr mappingForChange(const ModelIndex& sourceParent, int start, int end) const;

    // Mapping table
    Mapping* findMapping(const ModelIndex& sourceParent) const;
    Mapping* liveMapping(const ModelIndex& proxyIndex) const;
    Mapping* createMapping(const ModelIndex& sourceParent) const;
    bool canCreateMapping(const ModelIndex& sourceParent) const;
    void removeFromMapping(const ModelIndex& sourceParent);
    // Removes the mapping of a source parent and its subtree, and its place among its parent's children.
    void dropMapping(const ModelIndex& sourceParent);
    void clearTable();
    // The mapping of a proxy parent, or null when the parent is foreign or maps nowhere.
    Mapping* mappingOfProxyParent(const ModelIndex& parent, ModelIndex* sourceParent) const;

    bool filterAcceptsRowInternal(int row, const ModelIndex& sourceParent) const;
    void sortSourceRows(std::vector<int>& rows, const ModelIndex& sourceParent) const;
    bool updateSourceSortColumn();
    std::vector<PersistentPair> storePersistentIndexes() const;
    void updatePersistentIndexes(const std::vector<PersistentPair>& pairs);
    void clearMapping();

    void insertSourceItems(Mapping& m, const std::vector<int>& items, const ModelIndex& sourceParent,
                           Orientation orientation, bool emitSignals);
    void removeSourceItems(Mapping& m, const std::vector<int>& items, const ModelIndex& sourceParent,
                           Orientation orientation, bool emitSignals);
    std::vector<std::pair<int, std::vector<int>>>
    proxyIntervalsForSourceItemsToAdd(const std::vector<int>& proxyToSource, const std::vector<int>& items,
                                      const ModelIndex& sourceParent, Orientation orientation) const;
    void filterChanged(const ModelIndex& sourceParent);
    std::vector<int> handleFilterChanged(Mapping& m, const ModelIndex& sourceParent, Orientation orientation);
    bool removeSourceRuns(std::vector<int> items, const ModelIndex& sourceParent, bool rows);

    // Reactions to the source
    void connectToSource();
    void sourceRowsAboutToBeInserted(const ModelIndex& parent, int start, int end);
    void sourceRowsInserted(const ModelIndex& parent, int start, int end);
    void sourceRowsAboutToBeRemoved(const ModelIndex& parent, int start, int end);
    void sourceRowsRemoved(const ModelIndex& parent, int start, int end);
    void sourceColumnsInserted(const ModelIndex& parent, int start, int end);
    void sourceColumnsRemoved(const ModelIndex& parent, int start, int end);
    void sourceLayoutAboutToBeChanged(const Parents& parents);
    void sourceLayoutChanged(const Parents& parents);
    void sourceModelReset();
    void sourceDataChanged(const ModelIndex& topLeft, const ModelIndex& bottomRight);
    void sourceItemsAboutToBeRemoved(const ModelIndex& sourceParent, int start, int end,
                                     Orientation orientation);
    void sourceItemsRemoved(const ModelIndex& sourceParent, int start, int end, Orientation orientation);
    void sourceItemsInserted(const ModelIndex& sourceParent, int start, int end, Orientation orientation);
    void updateChildrenMapping(const ModelIndex& sourceParent, Mapping& m, Orientation orientation, int start,
                               int end, int delta, bool remove);
    bool needsReorder(const std::vector<int>& rows, const ModelIndex& sourceParent) const;
    // Puts changed visible rows back in sorted place, without notices.
    void resortRows(Mapping& m, std::vector<int>& rows, const ModelIndex& sourceParent);
    bool insideItemsBeingRemoved(ModelIndex parent, int row) const;
    // The proxy column of a top-level source column; -1 when hidden or absent.
    int proxyColumnOf(int sourceColumn) const;

    bool m_recursiveFiltering = false;
    bool m_completeInsert = false;
    bool m_dynamicSortFilter = true;
    SortOrder m_sortOrder = Ascending;
    int m_sourceSortColumn = -1;
    int m_proxySortColumn = -1;
    ModelIndex m_lastTopSource;
    struct {
        ModelIndex parent;
        int start = -1;
        int end = -1;
    } m_itemsBeingRemoved;
    std::vector<PersistentPair> m_savedPersistentIndexes;
    Parents m_savedLayoutChangeParents;
    std::vector<connection> m_sourceConnections;
    mutable std::unordered_map<ModelIndex, MappingPtr, ModelIndexHash> m_mappings;
    // The mappings alive, so that a proxy index kept past its mapping's end is recognised as stale.
    mutable std::unordered_set<const Mapping*> m_liveMappings;
};

} // namespace F2
