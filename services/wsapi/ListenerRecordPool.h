#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace F2::services::wsapi {

class ListenerRecordPool;
class WSAPIResponse;

// One pending request waiting for messages of one answer name, as a link of that name's chain.
struct ListenerRecord {
    enum State : int { Released = 0, Bound = 1 };

    std::weak_ptr<WSAPIResponse> request;
    // Empty: every message of the name matches.
    std::string requestId;
    State state = Released;
    ListenerRecord* next = nullptr;
    ListenerRecord* previous = nullptr;
    ListenerRecordPool* pool = nullptr;
};

// The listener records of one service, shared by its channels: allocated in blocks, reused through a free
// list, and never freed before the pool. Any thread.
class ListenerRecordPool {
public:
    ListenerRecordPool() = default;
    ListenerRecordPool(const ListenerRecordPool&) = delete;
    ListenerRecordPool& operator=(const ListenerRecordPool&) = delete;

    // A record bound to the request and id, unlinked.
    ListenerRecord* take(std::weak_ptr<WSAPIResponse> request, std::string requestId);
    // Clears the record and makes it free again.
    void give(ListenerRecord* record);

    std::size_t allocatedCount() const;
    std::size_t freeCount() const;

private:
    mutable std::mutex m_mutex;
    // A deque keeps the addresses of its elements as it grows.
    std::deque<ListenerRecord> m_records;
    std::vector<ListenerRecord*> m_free;
};

} // namespace F2::services::wsapi
