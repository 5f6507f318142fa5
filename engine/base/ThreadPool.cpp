#include "engine/base/ThreadPool.h"

#include "engine/base/Logger.h"

#include <algorithm>
#include <new>

namespace F2 {

std::size_t ThreadPool::defaultWorkerCount() {
    const unsigned hardware = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(hardware, 1, 4);
}

ThreadPool& ThreadPool::shared() {
    static ThreadPool pool;
    return pool;
}

ThreadPool::ThreadPool(std::size_t count)
    : ThreadPool(count, [](std::function<void()> body) { return std::thread(std::move(body)); }) {}

ThreadPool::ThreadPool(std::size_t count, const ThreadStarter& starter) {
    if (count == 0)
        count = defaultWorkerCount();
    try {
        m_workers.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            m_workers.push_back(starter([this] { work(); }));
    } catch (const std::system_error& error) {
        m_startError = error.code();
    } catch (const std::bad_alloc&) {
        m_startError = std::make_error_code(std::errc::not_enough_memory);
    }
    if (!m_startError)
        return;
    getLogger().error("Cannot start worker thread {} of {}: {}", m_workers.size() + 1, count,
                      m_startError.message());
    stop();
    m_workers.clear();
}

ThreadPool::~ThreadPool() {
    stop();
}

void ThreadPool::stop() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_running = false;
        dropped.swap(m_tasks);
    }
    m_wake.notify_all();
    // The dropped tasks' futures report a broken promise once their packaged tasks go here.
    dropped.clear();
    for (auto& worker : m_workers) {
        if (!worker.joinable())
            continue;
        // A task that stops its own pool cannot join itself.
        if (worker.get_id() == std::this_thread::get_id())
            worker.detach();
        else
            worker.join();
    }
}

bool ThreadPool::isRunning() const {
    std::lock_guard lock(m_mutex);
    return m_running;
}

std::size_t ThreadPool::pendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_tasks.size();
}

bool ThreadPool::push(std::function<void()> task) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_running)
            return false;
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
    return true;
}

void ThreadPool::work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_running || !m_tasks.empty(); });
            if (!m_running)
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
}

} // namespace F2
