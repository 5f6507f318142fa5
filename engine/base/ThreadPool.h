#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

namespace F2 {

// A fixed set of worker threads taking tasks in arrival order. Results come back through futures; work
// that must reach the main thread goes through the bus's incoming queue.
class ThreadPool {
public:
    // Starts one thread running `body`; throws std::system_error, as std::thread does, when the system
    // gives no thread.
    using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

    // `count` workers, or the smaller of the hardware threads and four when 0. When a worker cannot be
    // started, those already started are stopped and joined, the error is logged and kept (startError),
    // and the pool refuses tasks as a stopped one does.
    explicit ThreadPool(std::size_t count = 0);
    ThreadPool(std::size_t count, const ThreadStarter& starter);
    // Stops: queued tasks are dropped without running, running ones finish, the workers are joined.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    static std::size_t defaultWorkerCount();
    // The application's background pool, created on first use with the default worker count.
    static ThreadPool& shared();

    // Queues `task(args...)` and returns its future; after stop() an empty future (valid() is false)
    // and the task never runs.
    template <typename F, typename... Args>
    auto enqueue(F&& task, Args&&... args) -> std::future<std::invoke_result_t<F, Args...>> {
        using Result = std::invoke_result_t<F, Args...>;
        auto packaged = std::make_shared<std::packaged_task<Result()>>(
            [task = std::forward<F>(task), ... args = std::forward<Args>(args)]() mutable -> Result {
                return std::invoke(std::move(task), std::move(args)...);
            });
        std::future<Result> future = packaged->get_future();
        if (!push([packaged] { (*packaged)(); }))
            return {};
        return future;
    }
    template <typename F, typename... Args> auto submit(F&& task, Args&&... args) {
        return enqueue(std::forward<F>(task), std::forward<Args>(args)...);
    }

    // Refuses new tasks, drops the queued ones and joins the workers. Idempotent; not from a worker.
    void stop();
    bool isRunning() const;
    std::size_t workerCount() const { return m_workers.size(); }
    // Why the workers could not all be started; empty when they were.
    std::error_code startError() const { return m_startError; }
    std::size_t pendingCount() const;

private:
    bool push(std::function<void()> task);
    void work();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_running = true;
    std::vector<std::thread> m_workers;
    std::error_code m_startError;
};

} // namespace F2
