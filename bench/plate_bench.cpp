// The plate optimiser benchmark: for each case a seeded model is generated, laid out by the
// plain reference and by the product in folders of their own, the two results are compared
// byte for byte, and both times, their ratio and the layouts per second are printed, with the
// process's peak memory and the longest time the product went without letting events run.
//
//   plate_bench [--threads N] [--seed S] [--only TEXT] [--skip-reference]
//
// --only runs the cases whose name contains TEXT; --skip-reference times the product alone.
#include "plate_corpus.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace {

// The name is both the label of the printed row and the text --only searches; the other fields go
// to benchInstance together with the seed.
struct BenchCase {
    const char* name;
    BenchVariant variant;
    int n;
    int m;
};

// The first five rows double n at a fixed m of 20, so the growth in time can be read down the
// column. The two rows after them keep n at 400 and can be set against the "n=400 m=20" row to see
// what m does.
const BenchCase kCases[] = {
    {"n=100 m=20", BenchVariant::Standard, 100, 20},
    {"n=200 m=20", BenchVariant::Standard, 200, 20},
    {"n=400 m=20", BenchVariant::Standard, 400, 20},
    {"n=800 m=20", BenchVariant::Standard, 800, 20},
    {"n=1600 m=20", BenchVariant::Standard, 1600, 20},
    {"n=400 m=1", BenchVariant::Standard, 400, 1},
    {"n=400 m=5", BenchVariant::Standard, 400, 5},
    {"remnants m=100 n=200", BenchVariant::Remnants, 200, 100},
    {"few types, large counts", BenchVariant::FewTypesLargeCounts, 6, 20},
    {"near 3000 codes", BenchVariant::NearCodeLimit, 4, 20},
};

// Linux gives ru_maxrss in kilobytes, so 204800 prints as 200. It is the high-water mark of the
// whole process and never falls, so a small case after a large one still shows the large one's
// figure.
long peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

struct Timed {
    PlateRunOutput out;
    double seconds = 0;
};

// The folder is made before the clock starts and removed after it has stopped, so neither counts.
// Whatever runPlateInstance does itself, files included, is in the time. The output is returned by
// value and outlives the folder.
Timed timeRun(const PlateInstance& instance, PlateImplementation which, int threads)
{
    QTemporaryDir dir;
    const auto start = std::chrono::steady_clock::now();
    Timed t;
    t.out = runPlateInstance(instance, dir.path(), which, threads);
    t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // 0 means that no count was asked for; it is passed on unchanged, and the heading then prints
    // the hardware count.
    int threads = 0;
    uint32_t seed = 1;
    std::string only;
    bool skipReference = false;
    for (int i = 1; i < argc; ++i) {
        // An option that needs a value but stands last fails the i + 1 test and falls through to
        // the usage text with exit code 2.
        if (!std::strcmp(argv[i], "--threads") && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = uint32_t(std::atoll(argv[++i]));
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = argv[++i];
        else if (!std::strcmp(argv[i], "--skip-reference"))
            skipReference = true;
        else {
            std::fprintf(stderr, "usage: %s [--threads N] [--seed S] [--only TEXT] [--skip-reference]\n", argv[0]);
            return 2;
        }
    }
    // hardware_concurrency may return 0 when the count is unknown.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    std::printf("plate optimiser benchmark: seed %u, %d worker threads (%u hardware threads)\n", seed,
                threads > 0 ? threads : int(hardware), hardware);
    std::printf("%-24s %7s %10s %11s %11s %8s %12s %12s %8s %9s %s\n", "case", "sheets", "layouts",
                "reference s", "product s", "ratio", "ref lay/s", "prod lay/s", "RSS MB",
                "events ms", "result");
    bool allSame = true;
    for (const BenchCase& c : kCases) {
        // A plain substring test: "n=400" runs three cases, while "m=1" picks "n=400 m=1" and also
        // "remnants m=100 n=200".
        if (!only.empty() && std::string(c.name).find(only) == std::string::npos)
            continue;
        const PlateInstance instance = benchInstance(c.variant, c.n, c.m, seed);
        const Timed product = timeRun(instance, PlateImplementation::Product, threads);
        // Read before the reference runs, so this case's reference is not in the figure;
        // references of earlier cases may be, because the peak never falls.
        const long rss = peakRssMb();
        const double productRate = double(product.out.stats.layouts) / product.seconds;
        if (skipReference) {
            std::printf("%-24s %7lld %10lld %11s %11.3f %8s %12s %12.0f %8ld %9.1f %s\n", c.name,
                        (long long)product.out.stats.sheets, (long long)product.out.stats.layouts,
                        "-", product.seconds, "-", "-", productRate, rss,
                        product.out.longestEventGapMs, "-");
            // Shows the row at once even when the output goes to a pipe, as a case can take long.
            std::fflush(stdout);
            continue;
        }
        // Works on the same instance as the product, but with a thread count of 1 whatever
        // --threads says, so the ratio also contains the gain from threads.
        const Timed reference = timeRun(instance, PlateImplementation::Reference, 1);
        // The layout counts are compared as well as the outputs, so for an "identical" row the two
        // rates differ only by time: 12 s against 3 s prints 4.0x.
        const bool same = product.out == reference.out
                          && product.out.stats.layouts == reference.out.stats.layouts;
        allSame = allSame && same;
        std::printf("%-24s %7lld %10lld %11.3f %11.3f %7.1fx %12.0f %12.0f %8ld %9.1f %s\n", c.name,
                    (long long)product.out.stats.sheets, (long long)product.out.stats.layouts,
                    reference.seconds, product.seconds, reference.seconds / product.seconds,
                    double(reference.out.stats.layouts) / reference.seconds, productRate, rss,
                    product.out.longestEventGapMs, same ? "identical" : "DIFFERENT");
        std::fflush(stdout);
    }
    // Exit code 1 means that at least one compared case differed. With --skip-reference, or an
    // --only text that matches no case, nothing is compared and the code is 0.
    return allSame ? 0 : 1;
}
