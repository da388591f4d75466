#include "worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>

namespace {

using namespace std::chrono_literals;

// A task that throws (out of memory) ends its job without ending the program: waiters wake,
// the calling thread gets the exception, and the next job starts clean.
TEST(WorkerPool, AThrowingTaskFailsItsJobOnTheCallingThread)
{
    WorkerPool pool(3);
    std::atomic<int> ran{0};
    pool.start(1000, [&](int task, int) {
        ++ran;
        if (task == 5)
            throw std::bad_alloc();
        std::this_thread::sleep_for(100us);
    });
    // Every task waited for returns: the failed one and those never started alike.
    for (int task : {5, 999})
        EXPECT_TRUE(pool.waitFor(task, 5s)) << task;
    pool.finish();
    ASSERT_TRUE(pool.failure());
    EXPECT_THROW(std::rethrow_exception(pool.failure()), std::bad_alloc);
    EXPECT_LT(ran.load(), 1000);   // no task of the job starts after the failure

    std::atomic<int> second{0};
    pool.start(10, [&](int, int) { ++second; });
    for (int task = 0; task < 10; ++task)
        EXPECT_TRUE(pool.waitFor(task, 5s));
    pool.finish();
    EXPECT_EQ(second.load(), 10);
    EXPECT_FALSE(pool.failure());
}

}  // namespace
