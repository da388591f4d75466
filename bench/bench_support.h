#pragma once
// What the benchmarks share: how long a piece of work takes, and the screen they run on.

#include <QtGlobal>
#include <chrono>
#include <functional>

namespace bench {

// The milliseconds the work takes.
inline double timed(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs the benchmark offscreen unless QT_QPA_PLATFORM names a platform; before the application
// object is made.
inline void offscreenUnlessAsked()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace bench
