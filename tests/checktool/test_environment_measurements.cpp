// Kestrin's measurements on Linux: the fixed NG and Unknown answers, and the installed memory
// read from /proc/meminfo in 64 bits.
#include <gtest/gtest.h>

#include <fstream>

#include "environment_measurements.h"

using namespace kestrin;

namespace {

// The total comes with its unit, so a case can spoil either. The two further lines carry other
// numbers, so a parser that picks the wrong line gives a wrong result.
std::string meminfo(const char* total)
{
    return std::string("MemTotal:       ") + total + "\nMemFree:         1234567 kB\nMemAvailable:   2345678 kB\n";
}

// A minimum does not change the answer, not even 0, and the path line appears only when the flag
// is set.
TEST(EnvironmentMeasurements, WindowsItemsAnswerNg)
{
    EXPECT_EQ(GetOsVersion(), "OS(Windows) Version : NG\r\n");
    EXPECT_EQ(GetOsName(), "OS Name : NG\r\n");
    EXPECT_EQ(GetServicePack(), "OS ServicePack : NG\r\n");
    EXPECT_EQ(CheckIeVersion(std::nullopt, false), "Internet Explorer Version : NG\r\n");
    EXPECT_EQ(CheckIeVersion(0.0, false), "Internet Explorer Version : NG\r\n");
    EXPECT_EQ(CheckIeVersion(6.0, true), "Internet Explorer Version : NG\r\nInternet Explorer Path : Unknown\r\n");
}

// The expected figures drop the part below a whole megabyte and then go up to a multiple of 4,
// with 4 as the least: 525312 kB is 513 MB and gives 516, while 524287 kB is 511 whole megabytes
// and gives 512.
TEST(EnvironmentMeasurements, InstalledMegabytesFromMeminfo)
{
    // The text is held as a std::string because meminfo() returns a temporary, to which a plain
    // pointer would be left dangling.
    struct Case { std::string text; std::optional<uint64_t> megabytes; };
    const Case cases[] = {
        {meminfo("524287 kB"), 512},          // 511.99 MB
        {meminfo("524288 kB"), 512},
        {meminfo("525312 kB"), 516},          // 513 MB
        {meminfo("0 kB"), 4},
        {meminfo("1023 kB"), 4},              // less than one whole megabyte
        {meminfo("5120 kB"), 8},
        {meminfo("16337020 kB"), 15956},      // 15954 MB: beyond 2 GB without a sign
        {meminfo("17179869184 kB"), 16777216},   // 16 TB: beyond 32 bits
        {"MemFree: 1 kB\r\nMemTotal:\t2097152 kB\r\n", 2048},
        {meminfo("18446744073709551615 kB"), 18014398509481984},
        {meminfo("18446744073709551616 kB"), std::nullopt},   // beyond 64 bits
        {meminfo("524288"), std::nullopt},      // no unit
        {meminfo("524288 MB"), std::nullopt},
        {meminfo("kB"), std::nullopt},
        {"MemFree: 1234 kB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(InstalledMegabytes(c.text), c.megabytes);
    }
}

// Without a minimum the size is printed; with one, a size equal to it is OK. An unknown size is NG
// even against a minimum of 0.
TEST(EnvironmentMeasurements, MemoryLines)
{
    struct Case { std::optional<uint64_t> megabytes; std::optional<double> threshold; const char* line; };
    const Case cases[] = {
        {512, std::nullopt, "Momory : 512MB\r\n"},
        {16777216, std::nullopt, "Momory : 16777216MB\r\n"},
        {512, 512.0, "Momory : OK\r\n"},
        {512, 512.5, "Momory : NG\r\n"},
        {4, 0.0, "Momory : OK\r\n"},
        {16777216, 4096.0, "Momory : OK\r\n"},
        {std::nullopt, std::nullopt, "Momory : NG\r\n"},
        {std::nullopt, 0.0, "Momory : NG\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MemoryLine(c.megabytes, c.threshold), c.line);
}

// The expected size comes from InstalledMegabytes on the real file, so this checks how CheckMemory
// reads and compares, not the parsing.
TEST(EnvironmentMeasurements, MemoryOfThisMachine)
{
    std::ifstream file("/proc/meminfo");
    // The extra parentheses keep this from being read as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::optional<uint64_t> megabytes = InstalledMegabytes(text);
    // The lines below dereference the value, so the test must end here if there is none.
    ASSERT_TRUE(megabytes);
    EXPECT_EQ(CheckMemory(std::nullopt), "Momory : " + std::to_string(*megabytes) + "MB\r\n");
    EXPECT_EQ(CheckMemory(double(*megabytes)), "Momory : OK\r\n");
    EXPECT_EQ(CheckMemory(double(*megabytes) + 1), "Momory : NG\r\n");
}

}  // namespace
