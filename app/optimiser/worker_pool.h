#pragma once
// Worker threads for the plan search. A job is a number of tasks taken in ascending order by
// whichever worker is free; the calling thread waits for single tasks in the order it needs
// them.
//
// A task that throws (out of memory) never ends the program: the worker keeps the first
// exception of the job, counts the task as finished so no waiter hangs, and starts no further
// task of the job; failure() hands the exception to the calling thread, which rethrows it there.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int size() const { return int(m_threads.size()); }

    // Starts a job of count tasks; fn(task, worker) runs each. Waits for the previous job's
    // workers first.
    void start(int count, std::function<void(int, int)> fn);

    // True when the task has finished (or the job failed) within the timeout.
    bool waitFor(int task, std::chrono::microseconds timeout);

    // No task is started any more; returns when no worker runs one.
    void finish();

    // The first exception a task of the current job threw; null while none did.
    std::exception_ptr failure() const;

private:
    void loop(int worker);

    std::vector<std::thread> m_threads;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake, m_taskDone, m_idle;
    std::function<void(int, int)> m_fn;
    int m_count = 0;
    std::atomic<int> m_next{0};
    std::vector<uint8_t> m_done;
    std::exception_ptr m_failure;
    uint64_t m_generation = 0;
    int m_busy = 0;
    bool m_quit = false;
};
