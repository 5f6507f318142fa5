#pragma once

#include "engine/ui/forms/DfcCollection.h"
#include "engine/ui/widgets/UIControl.h"

#include <memory>

namespace F2::New {

// A control bound to a Dfc collection whose change events become virtual calls. UI thread only.
class ItemsControl : public UIControl {
public:
    ItemsControl();
    ~ItemsControl() override;

    // Binds the collection without owning it; null unbinds.
    virtual void setItems(Dfc::ModelCollection* items);
    // Binds it and keeps it alive while bound.
    virtual void setItems(std::shared_ptr<Dfc::ModelCollection> items);
    Dfc::ModelCollection* items() const { return m_items; }
    std::size_t itemCount() const { return m_items ? m_items->size() : 0; }

    // After a collection was bound or unbound.
    virtual void onItemsReplaced() {}
    virtual void onItemInserted(unsigned int) {}
    virtual void onItemRemoved(unsigned int) {}
    virtual void onItemChanged(unsigned int) {}
    virtual void onItemsReset() {}

protected:
    Dfc::ModelCollection* m_items = nullptr;
    std::shared_ptr<Dfc::ModelCollection> m_itemsOwner;
    EventConnection m_insertedConnection = EventConnection::owned();
    EventConnection m_removedConnection = EventConnection::owned();
    EventConnection m_changedConnection = EventConnection::owned();
    EventConnection m_resetConnection = EventConnection::owned();
};

} // namespace F2::New
