#include "engine/ui/models/ModelItemsList.h"

#include <algorithm>
#include <iterator>

namespace F2 {

const ModelValue* ModelItemsList::Item::find(int slot) const {
    if (slot == 0)
        return first ? &*first : nullptr;
    if (slot < 0 || slot > static_cast<int>(more.size()))
        return nullptr;
    const auto& held = more[slot - 1];
    return held ? &*held : nullptr;
}

void ModelItemsList::Item::set(int slot, ModelValue value) {
    if (slot == 0) {
        first = std::move(value);
        return;
    }
    if (slot > static_cast<int>(more.size()))
        more.resize(slot);
    more[slot - 1] = std::move(value);
}

int ModelItemsList::findSlot(std::string_view role) const {
    for (std::size_t i = 0; i < m_roles.size(); ++i) {
        if (m_roles[i] == role)
            return static_cast<int>(i);
    }
    return -1;
}

int ModelItemsList::slotFor(std::string_view role) {
    const int found = findSlot(role);
    if (found >= 0)
        return found;
    m_roles.emplace_back(role);
    return static_cast<int>(m_roles.size()) - 1;
}

ModelIndex ModelItemsList::index(int row, int column, const ModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column != 0 || row >= static_cast<int>(m_rows.size()))
        return ModelIndex();
    return createIndex(row, column);
}

const ModelItemsList::Item* ModelItemsList::itemAt(const ModelIndex& index) const {
    // An index kept from before a removal may lie past the last row.
    if (!checkIndex(index) || index.row() >= static_cast<int>(m_rows.size()))
        return nullptr;
    return &m_rows[index.row()];
}

ModelValue ModelItemsList::data(const ModelIndex& index, std::string_view role) const {
    const Item* item = itemAt(index);
    if (!item)
        return ModelValue();
    const ModelValue* value = item->find(findSlot(role));
    return value ? *value : ModelValue();
}

const ModelValue* ModelItemsList::dataPointer(const ModelIndex& index, std::string_view role) const {
    const Item* item = itemAt(index);
    return item ? item->find(findSlot(role)) : nullptr;
}

int ModelItemsList::rowCount(const ModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ModelItemsList::columnCount(const ModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

bool ModelItemsList::hasChildren(const ModelIndex& parent) const {
    return !parent.isValid() && !m_rows.empty();
}

bool ModelItemsList::setData(const ModelIndex& index, const ModelValue& value, std::string_view role) {
    if (!itemAt(index))
        return false;
    m_rows[index.row()].set(slotFor(role), value);
    emitDataChanged(index, index);
    return true;
}

bool ModelItemsList::insertRows(int row, int count, const ModelIndex& parent) {
    if (count <= 0 || row < 0 || row > rowCount(parent) || (parent.isValid() && parent.model() != this))
        return false;
    beginInsertRows(parent, row, row + count - 1);
    m_rows.insert(m_rows.begin() + row, static_cast<std::size_t>(count), Item());
    endInsertRows(parent, row, row + count - 1);
    return true;
}

bool ModelItemsList::removeRows(int row, int count, const ModelIndex& parent) {
    if (count <= 0 || row < 0 || row + count > rowCount(parent) ||
        (parent.isValid() && parent.model() != this))
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows(parent, row, row + count - 1);
    return true;
}

bool ModelItemsList::moveRows(const ModelIndex& sourceParent, int sourceRow, int count,
                              const ModelIndex& destinationParent, int destinationChild) {
    const int rows = rowCount();
    if (count <= 0 || sourceRow < 0 || destinationChild < 0 || sourceParent.isValid() ||
        sourceParent != destinationParent || sourceRow == destinationChild || sourceRow + count > rows ||
        destinationChild > rows)
        return false;
    if (!beginMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent, destinationChild))
        return false;
    const auto first = m_rows.begin() + sourceRow;
    const auto last = first + count;
    if (destinationChild > sourceRow)
        std::rotate(first, last, m_rows.begin() + destinationChild);
    else
        std::rotate(m_rows.begin() + destinationChild, first, last);
    endMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent, destinationChild);
    return true;
}

void ModelItemsList::clear() {
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void ModelItemsList::sort(int column, SortOrder order) {
    if (column != 0 || m_rows.size() < 2)
        return;
    emitLayoutAboutToBeChanged({});
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        m_rows[r].position = static_cast<int>(r);
    const int role = findSlot(m_sortRole);
    // Rows without the role come first ascending and last descending, in their former order.
    if (order == Descending) {
        std::stable_sort(m_rows.begin(), m_rows.end(), [role](const Item& a, const Item& b) {
            const ModelValue* x = a.find(role);
            const ModelValue* y = b.find(role);
            if (!x)
                return false;
            return !y || *x > *y;
        });
    } else {
        std::stable_sort(m_rows.begin(), m_rows.end(), [role](const Item& a, const Item& b) {
            const ModelValue* x = a.find(role);
            const ModelValue* y = b.find(role);
            if (!x)
                return y != nullptr;
            return y && *x < *y;
        });
    }
    m_sortMapping.assign(m_rows.size(), -1);
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        m_sortMapping[m_rows[r].position] = static_cast<int>(r);
    // Like every rearrangement between the layout signals, the persistent indexes go with their rows, so
    // that proxies and views over the list keep their cells.
    if (hasPersistentIndexes()) {
        std::vector<ModelIndex> from;
        std::vector<ModelIndex> to;
        for (const ModelIndex& held : persistentIndexList()) {
            if (held.row() < static_cast<int>(m_sortMapping.size())) {
                from.push_back(held);
                to.push_back(createIndex(m_sortMapping[held.row()], held.column()));
            }
        }
        changePersistentIndexList(from, to);
    }
    emitLayoutChanged({});
}

int ModelItemsList::sortedRow(int row, const ModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= static_cast<int>(m_sortMapping.size()))
        return -1;
    return m_sortMapping[row];
}

void ModelItemsList::setTexts(const std::vector<std::string>& texts, std::string_view role) {
    std::vector<ModelValue> values(texts.begin(), texts.end());
    setValues(values, role);
}

void ModelItemsList::setValues(const std::vector<ModelValue>& values, std::string_view role) {
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(values.size());
    const int slot = slotFor(role);
    for (const ModelValue& value : values) {
        m_rows.emplace_back();
        m_rows.back().set(slot, value);
    }
    endResetModel();
}

std::vector<std::string> ModelItemsList::textsForRole(std::string_view role) const {
    std::vector<std::string> texts;
    const int slot = findSlot(role);
    for (const Item& item : m_rows) {
        if (const ModelValue* value = item.find(slot))
            texts.push_back(value->toString(std::string()));
    }
    return texts;
}

std::vector<ModelValue> ModelItemsList::valuesForRole(std::string_view role) const {
    std::vector<ModelValue> values;
    const int slot = findSlot(role);
    for (const Item& item : m_rows) {
        if (const ModelValue* value = item.find(slot))
            values.push_back(*value);
    }
    return values;
}

} // namespace F2
