#include "engine/base/MVMessageQueueImpl.h"

#include <algorithm>
#include <mutex>

namespace F2 {

namespace {

struct HandlerEntry {
    const MVMessageHandlerBase* handler;
    std::weak_ptr<MVMessageHandlerBase> weak;
};
using HandlerList = std::vector<HandlerEntry>;
using HandlerTable = std::unordered_map<MessageTypeKey, HandlerList>;

} // namespace

// Shared with the handlers' removers, so that a handler outliving its bus removes itself from nothing.
struct MVMessageQueueImpl::Tables {
    mutable std::mutex mutex;
    HandlerTable commands;
    HandlerTable events;

    HandlerTable& table(MessageKind kind) { return kind == MessageKind::Command ? commands : events; }
    const HandlerTable& table(MessageKind kind) const {
        return kind == MessageKind::Command ? commands : events;
    }

    void remove(MessageKind kind, MessageTypeKey key, const MVMessageHandlerBase* handler) {
        std::lock_guard lock(mutex);
        auto found = table(kind).find(key);
        if (found == table(kind).end())
            return;
        std::erase_if(found->second,
                      [handler](const HandlerEntry& entry) { return entry.handler == handler; });
    }
};

MVMessageQueueImpl::MVMessageQueueImpl(std::string name)
    : m_name(std::move(name))
    , m_tables(std::make_shared<Tables>()) {}

MVMessageQueueImpl::~MVMessageQueueImpl() {
    // Queued tasks refer to this bus; drop them before anything else goes.
    m_incoming.clear();
    m_dataDispatch.reset();
}

MVMessageHandlerBase::Remover MVMessageQueueImpl::makeRemover(MessageKind kind, MessageTypeKey key) {
    return [tables = std::weak_ptr<Tables>(m_tables), kind, key](const MVMessageHandlerBase* handler) {
        if (auto alive = tables.lock())
            alive->remove(kind, key, handler);
    };
}

void MVMessageQueueImpl::append(MessageKind kind, MessageTypeKey key,
                                const std::shared_ptr<MVMessageHandlerBase>& handler) {
    std::lock_guard lock(m_tables->mutex);
    m_tables->table(kind)[key].push_back({handler.get(), handler});
}

void MVMessageQueueImpl::removeHandler(MessageKind kind, MessageTypeKey key,
                                       const MVMessageHandlerBase* handler) {
    m_tables->remove(kind, key, handler);
}

void MVMessageQueueImpl::collect(MessageKind kind, MessageTypeKey key, Snapshot& out) const {
    std::lock_guard lock(m_tables->mutex);
    const auto& table = m_tables->table(kind);
    auto found = table.find(key);
    if (found == table.end())
        return;
    for (const auto& entry : found->second) {
        if (auto handler = entry.weak.lock())
            out.add(std::move(handler));
    }
}

std::size_t MVMessageQueueImpl::handlerCount(MessageKind kind, MessageTypeKey key) const {
    std::lock_guard lock(m_tables->mutex);
    const auto& table = m_tables->table(kind);
    auto found = table.find(key);
    if (found == table.end())
        return 0;
    return std::count_if(found->second.begin(), found->second.end(),
                         [](const HandlerEntry& entry) { return !entry.weak.expired(); });
}

std::size_t MVMessageQueueImpl::processTasks() {
    return drain(std::chrono::steady_clock::time_point::max());
}

std::size_t MVMessageQueueImpl::processTasks(std::chrono::nanoseconds budget) {
    return drain(std::chrono::steady_clock::now() + budget);
}

std::size_t MVMessageQueueImpl::drain(std::chrono::steady_clock::time_point deadline) {
    const bool timed = deadline != std::chrono::steady_clock::time_point::max();
    const std::size_t queued = m_incoming.size();
    std::size_t ran = 0;
    Task task;
    while (ran < queued && m_incoming.tryPop(task)) {
        if (task)
            task();
        task = nullptr;
        ++ran;
        if (timed && std::chrono::steady_clock::now() >= deadline)
            break;
    }
    return ran;
}

void MVMessageQueueImpl::storeDataHandler(const std::string& name, DataHandler handler) {
    if (handler)
        m_dataHandlers[name] = std::move(handler);
    else
        m_dataHandlers.erase(name);
}

bool MVMessageQueueImpl::hasDataHandler(const std::string& name) const {
    return m_dataHandlers.find(name) != m_dataHandlers.end();
}

bool MVMessageQueueImpl::dispatchData(const std::string& name,
                                      const std::shared_ptr<const MVMessageData>& record) {
    auto found = m_dataHandlers.find(name);
    if (found == m_dataHandlers.end())
        return false;
    getLogger().trace("DATA handler: {}", name);
    // A copy, so that the handler may rebind its own name while it runs.
    DataHandler handler = found->second;
    handler(record);
    return true;
}

} // namespace F2
