#include "engine/ui/forms/ItemsControl.h"

namespace F2::New {

ItemsControl::ItemsControl() = default;

ItemsControl::~ItemsControl() = default;

void ItemsControl::setItems(Dfc::ModelCollection* items) {
    m_items = items;
    if (items) {
        m_insertedConnection = items->inserted.connectMember(this, &ItemsControl::onItemInserted);
        m_removedConnection = items->removed.connectMember(this, &ItemsControl::onItemRemoved);
        m_changedConnection = items->changed.connectMember(this, &ItemsControl::onItemChanged);
        m_resetConnection = items->reset.connectMember(this, &ItemsControl::onItemsReset);
    } else {
        m_insertedConnection.reset();
        m_removedConnection.reset();
        m_changedConnection.reset();
        m_resetConnection.reset();
    }
    m_itemsOwner.reset();
    onItemsReplaced();
}

void ItemsControl::setItems(std::shared_ptr<Dfc::ModelCollection> items) {
    Dfc::ModelCollection* raw = items.get();
    setItems(raw);
    if (m_items == raw)
        m_itemsOwner = std::move(items);
}

} // namespace F2::New
