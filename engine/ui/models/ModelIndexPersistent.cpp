#include "engine/ui/models/ModelIndexPersistent.h"

#include "engine/ui/models/ModelBase.h"

#include <algorithm>

namespace F2 {

ModelIndexPersistent::ModelIndexPersistent(const ModelIndex& index) {
    acquire(index);
}

ModelIndexPersistent::ModelIndexPersistent(const ModelIndexPersistent& other) {
    acquire(other.index());
}

ModelIndexPersistent& ModelIndexPersistent::operator=(const ModelIndexPersistent& other) {
    if (this == &other)
        return *this;
    const auto own = m_data.lock();
    const auto theirs = other.m_data.lock();
    if (own && own == theirs)
        return *this;
    const ModelIndex target = other.index();
    release();
    acquire(target);
    return *this;
}

ModelIndexPersistent& ModelIndexPersistent::operator=(ModelIndexPersistent&& other) noexcept {
    if (this != &other) {
        release();
        m_data = std::move(other.m_data);
        other.m_data.reset();
    }
    return *this;
}

ModelIndexPersistent& ModelIndexPersistent::operator=(const ModelIndex& index) {
    if (const auto own = m_data.lock(); own && own->index == index)
        return *this;
    release();
    acquire(index);
    return *this;
}

ModelIndexPersistent::~ModelIndexPersistent() {
    release();
}

void ModelIndexPersistent::acquire(const ModelIndex& index) {
    m_data.reset();
    if (index.isValid())
        m_data = const_cast<ModelBase*>(index.model())->persistentData(index);
}

void ModelIndexPersistent::release() {
    if (const auto entry = m_data.lock(); entry && entry->index.isValid())
        const_cast<ModelBase*>(entry->index.model())->releasePersistentData(entry);
    m_data.reset();
}

ModelIndex ModelIndexPersistent::index() const {
    const auto entry = m_data.lock();
    return entry ? entry->index : ModelIndex();
}

int ModelIndexPersistent::row() const {
    return index().row();
}

int ModelIndexPersistent::column() const {
    return index().column();
}

const ModelBase* ModelIndexPersistent::model() const {
    return index().model();
}

bool ModelIndexPersistent::isValid() const {
    return index().isValid();
}

bool ModelIndexPersistent::operator==(const ModelIndexPersistent& other) const {
    const auto own = m_data.lock();
    const auto theirs = other.m_data.lock();
    if (own && theirs)
        return own->index == theirs->index;
    if (own)
        return !own->index.isValid();
    if (theirs)
        return !theirs->index.isValid();
    return true;
}

bool ModelIndexPersistent::operator==(const ModelIndex& other) const {
    const auto own = m_data.lock();
    return own ? own->index == other : !other.isValid();
}

bool persistentListContains(const std::vector<ModelIndexPersistent>& list,
                            const ModelIndexPersistent& handle) {
    return std::find(list.begin(), list.end(), handle) != list.end();
}

bool persistentListInsertUnique(std::vector<ModelIndexPersistent>& list, const ModelIndexPersistent& handle) {
    if (persistentListContains(list, handle))
        return false;
    list.push_back(handle);
    return true;
}

bool persistentListRemove(std::vector<ModelIndexPersistent>& list, const ModelIndexPersistent& handle) {
    const auto it = std::find(list.begin(), list.end(), handle);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

void persistentListClear(std::vector<ModelIndexPersistent>& list) {
    list.clear();
}

} // namespace F2
