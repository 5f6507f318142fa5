#pragma once

#include "engine/base/Signal.h"
#include "engine/ui/models/ModelIndexPersistent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace F2 {

class ModelBase;

// The tree view's columns: one entry per model column read from the model's header data, the width pass
// that makes the shown columns fill the view, the pinning pass that keeps fixed columns at an edge while
// the content scrolls sideways, and the mapping between shown (visual) positions and model columns.
// Queries lay out first, so they always follow the latest settings. Main thread only.
class ViewHeader {
public:
    enum FixedPosition : std::int32_t { none = 0, left = 1, right = 2, both = 3 };

    struct ColumnEntry {
        std::int32_t width = -1;
        std::int32_t minWidth = 0;
        std::int32_t maxWidth = -1;
        float weight = 1.0f;
        std::int32_t computedWidth = 0;
        std::int32_t x = 0;
        std::int32_t fixedPosition = none;
        bool visible = true;
        bool resizable = true;
        bool overwritesSizeHint = false;
        bool stretched = false;
        bool sortable = true;
        bool pinnedLeft = false;
        bool pinnedRight = false;
    };

    // What the header asks of the view that owns it: the bound model, and the width of a temporary item
    // element made for an index at a size (none when no element can be made).
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual std::shared_ptr<ModelBase> headerModelSource() const = 0;
        virtual std::optional<float> measureItemWidth(const ModelIndex& index, float width, float height) = 0;
    };

    ViewHeader(Owner& owner, const ModelIndex& root);
    ViewHeader(const ViewHeader&) = delete;
    ViewHeader& operator=(const ViewHeader&) = delete;

    // After each width pass.
    signal<void()> layoutChanged;
    // After each pinning pass.
    signal<void()> positionsChanged;

    // Drops all entries, follows the model's header changes and reads the roles of its columns.
    void setRoot(const ModelIndex& root);
    void readHeaderRoles(int first, int last);
    void syncColumnCount();
    // The width pass, when a setting or the viewport width changed since the last one.
    void relayout();

    void setViewportWidth(int width);
    // Snapped down to device pixels; pins again at once unless a width pass is due.
    void setScrollX(float x);
    void setHeaderHeight(int height) { m_headerHeight = height; }
    void setSortingEnabled(bool on) { m_sortingEnabled = on; }
    bool isSortingEnabled() const { return m_sortingEnabled; }

    int headerHeight();
    int totalWidth();
    int leftPinnedWidth();
    int rightPinnedWidth();
    // Visible columns.
    int columnCount();
    const ColumnEntry* column(int visual, bool relayoutFirst = true);
    // Content coordinates, also for pinned columns.
    float columnX(int visual);
    int columnWidth(int visual);
    bool isColumnPinned(int visual);
    int logicalColumn(int visual);
    int visualColumn(int logical);
    bool isColumnVisible(int logical);
    void setColumnVisible(int logical, bool visible);
    void setOverwritesSizeHint(int logical, bool on);
    void setColumnWeight(int logical, float weight);
    void setColumnWidth(int logical, int width);
    void setColumnFixedPosition(int logical, FixedPosition position);
    float scrollX(bool withFraction = false) const {
        return withFraction ? m_scrollX + m_edgeFraction : m_scrollX;
    }
    int columnSpacing() const { return m_columnSpacing; }
    bool isDirty() const { return m_dirty; }

private:
    ColumnEntry* entry(int logical);
    void applyPinning(float scroll);

    std::vector<ColumnEntry> m_columns;
    Owner& m_owner;
    std::int32_t m_viewportWidth = 0;
    float m_scrollX = 0.0f;
    float m_edgeFraction = 0.0f;
    std::int32_t m_totalWidth = 0;
    std::int32_t m_headerHeight = 0;
    std::int32_t m_visibleCount = 0;
    ModelIndexPersistent m_root;
    std::int32_t m_columnSpacing = 0;
    std::int32_t m_leftPinnedWidth = 0;
    std::int32_t m_rightPinnedWidth = 0;
    std::vector<connection> m_connections;
    bool m_dirty = true;
    bool m_sortingEnabled = false;
};

} // namespace F2
