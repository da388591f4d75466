// Kestrin's report: the lines in the order of the request, the minimums and the path flag
// handed to the routines, the log contents and the terminal text.
#include <gtest/gtest.h>

#include "check_report.h"
#include "test_support.h"

using namespace kestrin;

namespace {

std::string thresholdText(std::optional<double> threshold)
{
    return threshold ? "*" + std::to_string(int(*threshold)) : "";
}

// Routines that name themselves, with the minimum and path flag they were given.
Measurements fakes()
{
    return {
        [] { return std::string("V\r\n"); },
        [] { return std::string("N\r\n"); },
        [] { return std::string("SP\r\n"); },
        [](std::optional<double> t, bool path) { return "IE" + thresholdText(t) + "\r\n" + (path ? "P\r\n" : ""); },
        [](std::optional<double> t) { return "M" + thresholdText(t) + "\r\n"; },
    };
}

TEST(CheckReport, LinesInTheOrderOfTheRequest)
{
    struct Case { const char* command; const char* report; };
    const Case cases[] = {
        {"-s /ram /osver /ram", "V\r\nM\r\n"},
        {"/osverram", "V\r\nM\r\n"},
        {"/ram /ram /ram /ram /ram /ram /osver", "M\r\n"},
        {"/iever /iepath /osver /osname /ossp", "IE\r\nP\r\nV\r\nN\r\nSP\r\n"},
        {"/ram*512 /iever*6", "M*512\r\nIE*6\r\n"},
        {"/ram*-1 /iever*0", "M\r\nIE*0\r\n"},
        {"/ram*", "M*0\r\n"},
        {"/iepath /iever", "IE\r\nP\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(BuildCheckReport(ReadRequest(c.command), fakes()), c.report);
    }
}

TEST(CheckReport, LogContentsEndWithAnEmptyLine)
{
    EXPECT_EQ(LogContents("Momory : OK\r\n"), testsupport::hex("4D 6F 6D 6F 72 79 20 3A 20 4F 4B 0D 0A 0D 0A"));
    EXPECT_EQ(LogContents(""), QByteArray("\r\n"));
}

TEST(CheckReport, TerminalTextEndsLinesWithLineFeeds)
{
    EXPECT_EQ(ReportText("OS Name : NG\r\nMomory : 512MB\r\n"), QStringLiteral("OS Name : NG\nMomory : 512MB\n"));
}

}  // namespace
