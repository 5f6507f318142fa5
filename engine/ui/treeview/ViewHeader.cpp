#include "engine/ui/treeview/ViewHeader.h"

#include "engine/renderer/MVScreen.h"
#include "engine/ui/models/ModelBase.h"
#include "engine/ui/widgets/Vec2.h"

#include <cmath>
#include <string>

namespace F2 {

namespace {

constexpr float kEpsilon = 2.3841858e-7f;

float screenScale() {
    const float scale = MVScreen::instance()->m_scale;
    return scale > 0.0f ? scale : 1.0f;
}

bool sticksLeft(std::int32_t position) {
    return position == ViewHeader::left || position == ViewHeader::both;
}

bool sticksRight(std::int32_t position) {
    return position == ViewHeader::right || position == ViewHeader::both;
}

std::optional<std::int32_t> fixedPositionOf(const ModelValue& value) {
    if (const auto* held = value.get<ViewHeader::FixedPosition>())
        return *held;
    if (value.isEmpty())
        return std::nullopt;
    const std::string text = value.toString();
    static const char* const names[] = {"none", "left", "right", "both"};
    for (std::int32_t i = 0; i < 4; ++i) {
        if (text == names[i])
            return i;
    }
    return std::nullopt;
}

} // namespace

ViewHeader::ViewHeader(Owner& owner, const ModelIndex& root)
    : m_owner(owner)
    , m_root(root) {}

ViewHeader::ColumnEntry* ViewHeader::entry(int logical) {
    if (m_dirty)
        syncColumnCount();
    if (logical < 0 || logical >= static_cast<int>(m_columns.size()))
        return nullptr;
    return &m_columns[static_cast<std::size_t>(logical)];
}

void ViewHeader::setRoot(const ModelIndex& root) {
    m_dirty = true;
    m_columns.clear();
    m_visibleCount = 0;
    m_root = root;
    m_connections.clear();
    const std::shared_ptr<ModelBase> model = m_owner.headerModelSource();
    if (!model)
        return;
    m_connections.push_back(
        model->headerDataChanged.connect([this](int first, int last) { readHeaderRoles(first, last); }));
    syncColumnCount();
    readHeaderRoles(0, model->columnCount(ModelIndex()) - 1);
}

void ViewHeader::readHeaderRoles(int first, int last) {
    const std::shared_ptr<ModelBase> model = m_owner.headerModelSource();
    if (!model || first < 0)
        return;
    if (m_dirty)
        syncColumnCount();
    const int end = std::min(last, static_cast<int>(m_columns.size()) - 1);
    for (int c = first; c <= end; ++c) {
        ColumnEntry& e = m_columns[static_cast<std::size_t>(c)];
        auto readInt = [&](const char* role, std::int32_t& field) {
            const std::int32_t value = model->headerData(c, role).toInt(field);
            if (value != field) {
                field = value;
                m_dirty = true;
            }
        };
        auto readBool = [&](const char* role, bool& field) {
            const bool value = model->headerData(c, role).toBool(field);
            if (value == field)
                return false;
            field = value;
            m_dirty = true;
            return true;
        };
        readInt("header_column_width", e.width);
        readInt("header_min_column_width", e.minWidth);
        readInt("header_max_width", e.maxWidth);
        const float weight = model->headerData(c, "header_column_weight").toFloat(e.weight);
        if (std::fabs(weight - e.weight) > kEpsilon) {
            e.weight = weight;
            m_dirty = true;
        }
        if (readBool("header_column_visibility", e.visible))
            m_visibleCount += e.visible ? 1 : -1;
        readBool("header_column_resizable", e.resizable);
        readBool("header_column_overwrites_size_hint", e.overwritesSizeHint);
        readBool("header_column_sortable", e.sortable);
        if (const auto position = fixedPositionOf(model->headerData(c, "header_column_fixed_"));
            position && *position != e.fixedPosition) {
            e.fixedPosition = *position;
            m_dirty = true;
        }
    }
}

void ViewHeader::syncColumnCount() {
    const std::shared_ptr<ModelBase> model = m_owner.headerModelSource();
    const int count = model ? model->columnCount(m_root.index()) : 0;
    if (count <= 0) {
        m_columns.clear();
        m_visibleCount = 0;
        return;
    }
    m_columns.resize(static_cast<std::size_t>(count));
    m_visibleCount = 0;
    for (const ColumnEntry& e : m_columns)
        m_visibleCount += e.visible ? 1 : 0;
}

void ViewHeader::relayout() {
    if (!m_dirty)
        return;
    syncColumnCount();
    if (m_visibleCount == 0)
        return;
    const std::shared_ptr<ModelBase> model = m_owner.headerModelSource();
    float available = static_cast<float>(m_viewportWidth - (m_visibleCount - 1) * m_columnSpacing);
    float weightSum = 0.0f;
    int stretchCount = 0;
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        ColumnEntry& e = m_columns[c];
        e.stretched = false;
        if (!e.visible) {
            e.computedWidth = 0;
            continue;
        }
        if (e.width >= 1) {
            e.computedWidth = e.width;
        } else {
            e.computedWidth = 0;
            if (!e.overwritesSizeHint && model) {
                const ModelIndex index = model->index(0, static_cast<int>(c), m_root.index());
                const vec2f hint = index.data("size_hint").value(vec2f{});
                if (const auto measured = m_owner.measureItemWidth(index, hint.x, hint.y))
                    e.computedWidth = static_cast<std::int32_t>(*measured);
            }
            if (e.computedWidth == 0) {
                weightSum += e.weight;
                ++stretchCount;
            }
        }
        available -= static_cast<float>(e.computedWidth);
    }
    // Weights that sum to nothing share the free width equally instead of dividing by zero.
    const bool equalShares = std::fabs(weightSum) <= kEpsilon;
    if (equalShares)
        weightSum = static_cast<float>(stretchCount);
    auto weightOf = [&](const ColumnEntry& e) { return equalShares ? 1.0f : e.weight; };
    auto shareOf = [&](const ColumnEntry& e) {
        return weightSum > kEpsilon ? std::roundf(weightOf(e) / weightSum * available) : 0.0f;
    };

    std::vector<bool> clamped(m_columns.size(), false);
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        ColumnEntry& e = m_columns[c];
        if (!e.visible || e.computedWidth >= 1)
            continue;
        const float share = shareOf(e);
        if (share < static_cast<float>(e.minWidth)) {
            e.computedWidth = e.minWidth;
            clamped[c] = true;
        } else if (e.maxWidth > 0 && share > static_cast<float>(e.maxWidth)) {
            e.computedWidth = e.maxWidth;
            clamped[c] = true;
        }
    }
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        if (!clamped[c])
            continue;
        weightSum -= weightOf(m_columns[c]);
        available -= static_cast<float>(m_columns[c].computedWidth);
    }
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        ColumnEntry& e = m_columns[c];
        if (!e.visible || e.computedWidth >= 1 || clamped[c])
            continue;
        const float share = shareOf(e);
        if (share < static_cast<float>(e.minWidth)) {
            e.computedWidth = e.minWidth;
        } else {
            e.computedWidth = static_cast<std::int32_t>(share);
            e.stretched = share > static_cast<float>(e.minWidth) &&
                          !(e.maxWidth > 0 && share >= static_cast<float>(e.maxWidth));
        }
    }

    std::int32_t total = (m_visibleCount - 1) * m_columnSpacing;
    bool anyStretched = false;
    for (const ColumnEntry& e : m_columns) {
        total += e.computedWidth;
        anyStretched = anyStretched || e.stretched;
    }
    m_totalWidth = total;
    if (total != m_viewportWidth && anyStretched) {
        std::int32_t d = total - m_viewportWidth;
        for (auto it = m_columns.rbegin(); it != m_columns.rend() && d != 0; ++it) {
            ColumnEntry& e = *it;
            if (!e.stretched)
                continue;
            if (d < 0) {
                const std::int32_t grow = e.maxWidth < 1 ? -d : std::min(-d, e.maxWidth - e.computedWidth);
                e.computedWidth += grow;
                d += grow;
            } else {
                const std::int32_t shrink = std::min(d, e.computedWidth - e.minWidth);
                e.computedWidth -= shrink;
                d -= shrink;
            }
        }
        m_totalWidth = m_viewportWidth + d;
    }
    applyPinning(m_scrollX);
    m_dirty = false;
    layoutChanged.emit();
}

void ViewHeader::applyPinning(float scroll) {
    const auto a = static_cast<std::int32_t>(std::ceil(scroll));
    std::int32_t sum = 0;
    std::int32_t leftEdge = 0;
    bool cutRight = false;
    for (ColumnEntry& e : m_columns) {
        if (sticksLeft(e.fixedPosition) && sum - a < leftEdge) {
            e.x = leftEdge;
            leftEdge += e.computedWidth + m_columnSpacing;
            e.pinnedLeft = true;
        } else {
            e.x = sum;
            e.pinnedLeft = false;
            if (!cutRight && sticksRight(e.fixedPosition) && sum - a + e.computedWidth > m_viewportWidth)
                cutRight = true;
        }
        e.pinnedRight = false;
        sum += e.computedWidth + m_columnSpacing;
    }
    m_leftPinnedWidth = leftEdge;
    if (cutRight) {
        std::int32_t edge = m_viewportWidth;
        for (auto it = m_columns.rbegin(); it != m_columns.rend(); ++it) {
            ColumnEntry& e = *it;
            if (e.x + e.computedWidth <= edge)
                break;
            if (!sticksRight(e.fixedPosition))
                continue;
            edge -= e.computedWidth + m_columnSpacing;
            e.x = edge;
            e.pinnedRight = true;
            e.pinnedLeft = false;
        }
        m_rightPinnedWidth = m_viewportWidth - edge;
    } else {
        m_rightPinnedWidth = 0;
    }
    const float scale = screenScale();
    const auto over = static_cast<float>(sum - m_viewportWidth);
    m_edgeFraction = over - std::floor(over / scale) * scale;
    positionsChanged.emit();
}

void ViewHeader::setViewportWidth(int width) {
    if (width == m_viewportWidth)
        return;
    m_viewportWidth = width;
    m_dirty = true;
}

void ViewHeader::setScrollX(float x) {
    const float scale = screenScale();
    const float snapped = std::floor(x / scale) * scale;
    if (std::fabs(snapped - m_scrollX) <= kEpsilon)
        return;
    m_scrollX = snapped;
    if (!m_dirty)
        applyPinning(m_scrollX);
}

int ViewHeader::headerHeight() {
    relayout();
    return m_headerHeight;
}

int ViewHeader::totalWidth() {
    relayout();
    return m_totalWidth;
}

int ViewHeader::leftPinnedWidth() {
    relayout();
    return m_leftPinnedWidth;
}

int ViewHeader::rightPinnedWidth() {
    relayout();
    return m_rightPinnedWidth;
}

int ViewHeader::columnCount() {
    if (m_dirty)
        syncColumnCount();
    return m_visibleCount;
}

const ViewHeader::ColumnEntry* ViewHeader::column(int visual, bool relayoutFirst) {
    if (relayoutFirst)
        relayout();
    const int logical = logicalColumn(visual);
    return logical < 0 ? nullptr : entry(logical);
}

float ViewHeader::columnX(int visual) {
    const ColumnEntry* e = column(visual);
    if (!e)
        return 0.0f;
    if (e->pinnedLeft)
        return static_cast<float>(e->x) + m_scrollX;
    if (e->pinnedRight)
        return static_cast<float>(e->x) + m_scrollX + m_edgeFraction;
    return static_cast<float>(e->x);
}

int ViewHeader::columnWidth(int visual) {
    const ColumnEntry* e = column(visual);
    return e ? e->computedWidth : -1;
}

bool ViewHeader::isColumnPinned(int visual) {
    const ColumnEntry* e = column(visual);
    return e && (e->pinnedLeft || e->pinnedRight);
}

int ViewHeader::logicalColumn(int visual) {
    const int count = columnCount();
    if (visual < 0 || visual >= count)
        return -1;
    if (count == static_cast<int>(m_columns.size()))
        return visual;
    int seen = 0;
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        if (!m_columns[c].visible)
            continue;
        if (seen == visual)
            return static_cast<int>(c);
        ++seen;
    }
    return -1;
}

int ViewHeader::visualColumn(int logical) {
    const ColumnEntry* e = entry(logical);
    if (!e || !e->visible)
        return -1;
    int before = 0;
    for (int c = 0; c < logical; ++c)
        before += m_columns[static_cast<std::size_t>(c)].visible ? 1 : 0;
    return before;
}

bool ViewHeader::isColumnVisible(int logical) {
    const ColumnEntry* e = entry(logical);
    return e && e->visible;
}

void ViewHeader::setColumnVisible(int logical, bool visible) {
    ColumnEntry* e = entry(logical);
    if (!e || e->visible == visible)
        return;
    e->visible = visible;
    m_visibleCount += visible ? 1 : -1;
    m_dirty = true;
}

void ViewHeader::setOverwritesSizeHint(int logical, bool on) {
    ColumnEntry* e = entry(logical);
    if (!e || e->overwritesSizeHint == on)
        return;
    e->overwritesSizeHint = on;
    m_dirty = true;
}

void ViewHeader::setColumnWeight(int logical, float weight) {
    ColumnEntry* e = entry(logical);
    if (!e || std::fabs(e->weight - weight) <= kEpsilon)
        return;
    e->weight = weight;
    m_dirty = true;
}

void ViewHeader::setColumnWidth(int logical, int width) {
    ColumnEntry* e = entry(logical);
    if (!e || e->width == width)
        return;
    e->width = width;
    m_dirty = true;
}

void ViewHeader::setColumnFixedPosition(int logical, FixedPosition position) {
    ColumnEntry* e = entry(logical);
    if (!e || e->fixedPosition == position)
        return;
    e->fixedPosition = position;
    m_dirty = true;
}

} // namespace F2
