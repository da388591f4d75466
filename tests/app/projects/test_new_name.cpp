#include <gtest/gtest.h>

#include "test_support.h"
#include "new_name.h"

using newname::Check;

namespace {

TEST(NewName, RefusesEverythingThatIsNotOnePlainCp932Name)
{
    struct Case { QString name; Check expected; };
    const Case cases[] = {
        {"ABC", Check::Usable},
        {"工事Ａ－１", Check::Usable},
        {"①番 a.b", Check::Usable},
        {"...", Check::Usable},
        {"", Check::Empty},
        {"a/b", Check::Unusable},
        {"a\\b", Check::Unusable},
        {"a:b", Check::Unusable},
        {"a*b", Check::Unusable},
        {"a?b", Check::Unusable},
        {"a\"b", Check::Unusable},
        {"a<b", Check::Unusable},
        {"a>b", Check::Unusable},
        {"a|b", Check::Unusable},
        {"a\tb", Check::Unusable},
        {QString("a") + QChar(0x7F), Check::Unusable},
        {QString("a") + QChar(0x85), Check::Unusable},
        {".", Check::Unusable},
        {"..", Check::Unusable},
        {"../../victim", Check::Unusable},
        {"café", Check::Unusable},                              // no CP932 form
        {"工事〜1", Check::Unusable},                            // U+301C comes back as ～
        {"工事～1", Check::Usable},
        {"A−B", Check::Unusable},                               // U+2212 comes back as －
        {QString::fromUtf8("a\xF0\x9F\x98\x80"), Check::Unusable},   // nor has an emoji
    };
    for (const Case& c : cases)
        EXPECT_EQ(newname::checkNewName(c.name, ".ITA"), c.expected) << c.name.toStdString();
}

// A folder name of the form of a folder the program builds for a while (prefix and six
// characters, letter case counting) is never made for the user; one character more or less is
// an ordinary name.
TEST(NewName, RefusesTheNamesThatGiveTheFormOfAFolderTheProgramBuilds)
{
    struct Case { QString name; const char* suffix; Check expected; };
    const Case cases[] = {
        {".vokt-tmp-ab", ".ITA", Check::Unusable},
        {".vokt-tmp-ab", ".MDL", Check::Unusable},
        {".vokt-tmp-工事", ".ITA", Check::Unusable},
        {"WORK-aside-01", ".ITA", Check::Unusable},
        {"WORK-aside-AB", ".MDL", Check::Unusable},
        {".model-AB", ".MDL", Check::Unusable},
        {".model-AB", ".ITA", Check::Unusable},
        {".vokt-tmp-a", ".ITA", Check::Usable},
        {".vokt-tmp-abc", ".ITA", Check::Usable},
        {"WORK-aside-001", ".MDL", Check::Usable},
        {"work-aside-01", ".ITA", Check::Usable},
        {".MODEL-AB", ".MDL", Check::Usable},
        {"WORK-kept-01", ".ITA", Check::Usable},
        {"vokt-tmp-abc", ".ITA", Check::Usable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(newname::checkNewName(c.name, c.suffix), c.expected) << c.name.toStdString() << c.suffix;
}

TEST(NewName, CountsTheFolderNameInBytesAgainstTheLimit)
{
    // 251 + ".ITA" is 255 bytes; kanji take three bytes each in a file name.
    EXPECT_EQ(newname::checkNewName(QString(251, 'a'), ".ITA"), Check::Usable);
    EXPECT_EQ(newname::checkNewName(QString(252, 'a'), ".ITA"), Check::Unusable);
    EXPECT_EQ(newname::checkNewName(QString(83, QChar(0x5DE5)), ".MDL"), Check::Usable);     // 249 + 4
    EXPECT_EQ(newname::checkNewName(QString(84, QChar(0x5DE5)), ".MDL"), Check::Unusable);   // 252 + 4
    EXPECT_EQ(newname::checkNewName("abcdef", ".ITA", 10), Check::Usable);
    EXPECT_EQ(newname::checkNewName("abcdefg", ".ITA", 10), Check::Unusable);

    testsupport::TempDir dir;
    EXPECT_GE(newname::maxNameBytesOf(dir.path()), 14);
    EXPECT_EQ(newname::maxNameBytesOf(dir.file("missing/folder")), newname::kDefaultMaxNameBytes);
}

}  // namespace
