// Reading Kestrin's command line: items, positions, minimums, path flag, silent mode, help.
#include <gtest/gtest.h>

#include <array>

#include "check_request.h"
#include "cp932.h"

using namespace kestrin;

namespace {

std::string sjis(const char* utf8) { return cp932::encode(QString::fromUtf8(utf8)).bytes; }

struct Case {
    const char* command;                         // UTF-8, converted to CP932
    bool help;
    std::array<int, kItemCount> position;        // OSVER, OSNAME, OSSP, IEVER, RAM
    double ieThreshold = kNoThreshold;
    double memoryThreshold = kNoThreshold;
    bool silent = false;
    bool pathFlag = false;
};

TEST(CheckRequest, CommandLines)
{
    const Case cases[] = {
        // Nothing requested: help, whatever switches stand there.
        {"", true, {}},
        {" \t \t ", true, {}},
        {"　　 ", true, {}},                                   // full-width blanks
        {"-s", true, {}, kNoThreshold, kNoThreshold, true},
        {"/iepath", true, {}, kNoThreshold, kNoThreshold, false, true},
        {"/iepath -s", true, {}, kNoThreshold, kNoThreshold, true, true},
        {"/osvre /rma", true, {}},                             // misspelled options name nothing
        {"/ram ?", true, {}},                                  // any "?" wins
        {"?/osver", true, {}},
        // Order of the last mention.
        {"/ram", false, {0, 0, 0, 0, 1}},
        {"  /ram /osver  ", false, {2, 0, 0, 0, 1}},
        {"/osver /ram /osver", false, {3, 0, 0, 0, 2}},
        {"/osverram", false, {1, 0, 0, 0, 2}},                 // one token: item order
        {"/ramosver", false, {1, 0, 0, 0, 2}},
        {"ram\tosver", false, {1, 0, 0, 0, 2}},                // only half-width blanks split
        {"/ram　/osver", false, {1, 0, 0, 0, 2}},
        {"/ram /ram /ram /ram /ram /ram /osver", false, {7, 0, 0, 0, 6}},
        {"/osname /ossp /iever /osver", false, {4, 1, 2, 3, 0}},
        {"/RaM /OSver", false, {2, 0, 0, 0, 1}},
        {"PARAM", false, {0, 0, 0, 0, 1}},                     // any token holding RAM
        {"x /ram y", false, {0, 0, 0, 0, 1}},                  // other tokens are ignored
        // Minimums: the number after "*" in the token that names the item.
        {"/ram*512", false, {0, 0, 0, 0, 1}, kNoThreshold, 512},
        {"/ram*", false, {0, 0, 0, 0, 1}, kNoThreshold, 0},
        {"/ram*abc", false, {0, 0, 0, 0, 1}, kNoThreshold, 0},
        {"/ram*-1", false, {0, 0, 0, 0, 1}, kNoThreshold, kNoThreshold},
        {"/ram *512", false, {0, 0, 0, 0, 1}},                 // a separate token is not seen
        {"/ram*512 /ram", false, {0, 0, 0, 0, 2}, kNoThreshold, 512},
        {"/ram*512 /ram*256MB", false, {0, 0, 0, 0, 2}, kNoThreshold, 256},
        {"/iever*5.5", false, {0, 0, 0, 1, 0}, 5.5},
        {"/iever*6*7 /osver*3", false, {2, 0, 0, 1, 0}, 6},
        {"/ieverram*64", false, {0, 0, 0, 1, 2}, 64, 64},      // both items of the token
        // Switches inside other tokens.
        {"/ram-s", false, {0, 0, 0, 0, 1}, kNoThreshold, kNoThreshold, true},
        {"-S /ram", false, {0, 0, 0, 0, 1}, kNoThreshold, kNoThreshold, true},
        {"/iever /iepath", false, {0, 0, 0, 1, 0}, kNoThreshold, kNoThreshold, false, true},
        {"/ossp", false, {0, 0, 1, 0, 0}},                     // "/OSSP" holds no "/S"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const CheckRequest r = ReadRequest(sjis(c.command));
        EXPECT_EQ(r.help, c.help);
        EXPECT_EQ(r.silent, c.silent);
        EXPECT_EQ(r.pathFlag, c.pathFlag);
        if (c.help)
            continue;
        EXPECT_EQ(r.position, c.position);
        for (int i = 0; i < kItemCount; ++i)
            EXPECT_EQ(r.requested[i], c.position[i] != 0) << i;
        EXPECT_EQ(r.threshold[IeVersion], c.ieThreshold);
        EXPECT_EQ(r.threshold[Memory], c.memoryThreshold);
        EXPECT_EQ(r.threshold[OsVersion], kNoThreshold);
    }
}

TEST(CheckRequest, KeywordsNeverMatchInsideDoubleByteCharacters)
{
    // コ is 0x83 0x52: its second byte is an "R", but "コAM" does not name the memory; nor do
    // full-width letters.
    ASSERT_EQ(sjis("コAM"), "\x83RAM");
    EXPECT_TRUE(ReadRequest(sjis("コAM")).help);
    EXPECT_TRUE(ReadRequest(sjis("ＲＡＭ")).help);
    const CheckRequest r = ReadRequest(sjis("コram"));
    EXPECT_FALSE(r.help);
    EXPECT_EQ(r.position[Memory], 1);
}

TEST(CheckRequest, ArgumentsJoinedIntoOneCommandText)
{
    const char* args[] = {"Kestrin", "-s", "/ram*512", "/osver"};
    EXPECT_EQ(CommandTextOf(4, args), "-s /ram*512 /osver");
    EXPECT_EQ(CommandTextOf(1, args), "");

    const char* quoted[] = {"Kestrin", "/ram ?"};   // one argument with a blank
    EXPECT_TRUE(ReadRequest(CommandTextOf(2, quoted)).help);

    const char* japanese[] = {"Kestrin", "　/ram　"};
    EXPECT_EQ(CommandTextOf(2, japanese), sjis("　/ram　"));
    EXPECT_EQ(ReadRequest(CommandTextOf(2, japanese)).position[Memory], 1);
}

}  // namespace
