#include "services/wsapi/ListenerRecordPool.h"

namespace F2::services::wsapi {

ListenerRecord* ListenerRecordPool::take(std::weak_ptr<WSAPIResponse> request, std::string requestId) {
    ListenerRecord* record = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (m_free.empty()) {
            record = &m_records.emplace_back();
        } else {
            record = m_free.back();
            m_free.pop_back();
        }
    }
    record->request = std::move(request);
    record->requestId = std::move(requestId);
    record->state = ListenerRecord::Bound;
    record->next = nullptr;
    record->previous = nullptr;
    record->pool = this;
    return record;
}

void ListenerRecordPool::give(ListenerRecord* record) {
    if (!record)
        return;
    record->request.reset();
    record->requestId.clear();
    record->state = ListenerRecord::Released;
    record->next = nullptr;
    record->previous = nullptr;
    std::lock_guard lock(m_mutex);
    m_free.push_back(record);
}

std::size_t ListenerRecordPool::allocatedCount() const {
    std::lock_guard lock(m_mutex);
    return m_records.size();
}

std::size_t ListenerRecordPool::freeCount() const {
    std::lock_guard lock(m_mutex);
    return m_free.size();
}

} // namespace F2::services::wsapi
