/*
 * Runs numbered tasks on a fixed set of threads, one job at a time. start() publishes a job under
 * the mutex and raises the generation, which wakes the workers; they then draw task numbers from a
 * shared atomic counter until it passes the count.
 */
#include "worker_pool.h"

#include <climits>

WorkerPool::WorkerPool(int threads)
{
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this, i] { loop(i); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(m_mutex);
        // Workers look at this flag only between jobs, so the joins below wait for a running job's
        // remaining tasks unless finish() came first.
        m_quit = true;
    }
    m_wake.notify_all();
    for (auto& thread : m_threads)
        thread.join();
}

void WorkerPool::start(int count, std::function<void(int, int)> fn)
{
    {
        std::unique_lock lock(m_mutex);
        // Workers read m_fn and m_count without the lock, so neither may change while one is busy.
        m_idle.wait(lock, [this] { return m_busy == 0; });
        m_fn = std::move(fn);
        m_count = count;
        m_done.assign(size_t(count), 0);
        m_failure = nullptr;
        m_next.store(0);
        ++m_generation;
    }
    m_wake.notify_all();
}

bool WorkerPool::waitFor(int task, std::chrono::microseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_taskDone.wait_for(lock, timeout, [&] { return m_done[size_t(task)] != 0 || m_failure; });
}

void WorkerPool::finish()
{
    std::unique_lock lock(m_mutex);
    // Halving INT_MAX puts the counter past the job's tasks yet leaves room for further increments
    // without overflow.
    m_next.store(INT_MAX / 2);
    m_idle.wait(lock, [this] { return m_busy == 0; });
}

std::exception_ptr WorkerPool::failure() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

void WorkerPool::loop(int worker)
{
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            // Comparing generations lets a worker that was not yet waiting still notice the new
            // job.
            m_wake.wait(lock, [&] { return m_quit || m_generation != seen; });
            if (m_quit)
                return;
            seen = m_generation;
            ++m_busy;
        }
        for (;;) {
            const int task = m_next.fetch_add(1);
            if (task >= m_count)
                break;
            std::exception_ptr thrown;
            try {
                m_fn(task, worker);
            } catch (...) {
                thrown = std::current_exception();
            }
            {
                std::lock_guard lock(m_mutex);
                m_done[size_t(task)] = 1;
                if (thrown && !m_failure) {
                    m_failure = thrown;
                    m_next.store(INT_MAX / 2);   // the job is over: no further task starts
                }
            }
            m_taskDone.notify_all();
        }
        {
            std::lock_guard lock(m_mutex);
            --m_busy;
        }
        m_idle.notify_all();
    }
}
