#pragma once

#include "engine/ui/forms/Event.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace F2::Dfc {

// An item of the Dfc model layer; the list controls only hand item pointers to their view factories.
class DfcBase {
public:
    virtual ~DfcBase() = default;
};

class ModelBase : public DfcBase {
public:
    // Both stand for the same value; a model is only itself unless its class says more.
    virtual bool equals(const ModelBase& other) const { return this == &other; }
};

// A list whose changes are told through its events; whoever replaces the contents as a whole raises reset.
template <class T> class Collection {
public:
    virtual ~Collection() = default;

    Event<> reset;
    Event<unsigned int> inserted;
    Event<unsigned int> removed;
    Event<unsigned int> changed;

    // The index must not exceed the size.
    virtual void insert(T item, unsigned int index) = 0;
    // Ignored when out of range.
    virtual void removeAt(unsigned int index) = 0;
    virtual void set(T item, unsigned int index) = 0;
    virtual std::size_t size() const = 0;
    virtual T* at(unsigned int index) = 0;
    virtual const T* at(unsigned int index) const = 0;
};

template <class T> class Vector : public Collection<T> {
public:
    void insert(T item, unsigned int index) override {
        if (index > m_items.size())
            return;
        m_items.insert(m_items.begin() + index, std::move(item));
        this->inserted.fire(index);
    }
    void append(T item) { insert(std::move(item), static_cast<unsigned int>(m_items.size())); }
    void removeAt(unsigned int index) override {
        if (index >= m_items.size())
            return;
        m_items.erase(m_items.begin() + index);
        this->removed.fire(index);
    }
    void set(T item, unsigned int index) override {
        if (index >= m_items.size())
            return;
        m_items[index] = std::move(item);
        this->changed.fire(index);
    }
    // Replaces the contents as a whole and raises reset.
    void assign(std::vector<T> items) {
        m_items = std::move(items);
        this->reset.fire();
    }
    std::size_t size() const override { return m_items.size(); }
    T* at(unsigned int index) override { return index < m_items.size() ? &m_items[index] : nullptr; }
    const T* at(unsigned int index) const override {
        return index < m_items.size() ? &m_items[index] : nullptr;
    }

private:
    std::vector<T> m_items;
};

using ModelCollection = Collection<ModelBase*>;
using ModelVector = Vector<ModelBase*>;

} // namespace F2::Dfc
