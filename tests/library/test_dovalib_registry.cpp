// Dovalib's registry settings over the settings store, in a temporary user and program folder.
#include <gtest/gtest.h>

#include "dovalib.h"
#include "registry_store.h"
#include "test_support.h"

#include <QFileInfo>
#include <string>

using namespace std::string_literals;
using registry::Root;

namespace {

// Saves, reads and deletes settings through the Private...Setting functions and compares their
// results with what the settings store then holds. Each test runs in a fixture that points two
// environment variables into a temporary folder and puts them back afterwards, so the fixture must
// be set up before the first setting is touched. An application name starting with "$" leads to
// the machine root, another one to the user root, both below SOFTWARE. Non-ASCII names and texts
// pass through sj first, because the functions take them as CP932 bytes.
std::string sj(const char* utf8)
{
    const QByteArray b = testsupport::sjis(utf8);
    return std::string(b.constData(), size_t(b.size()));
}

// Points the process's settings files into a temporary folder for the test's life.
struct RegistryFixture : ::testing::Test {
    // The destructor's body runs before the members are destroyed, so the variables are restored
    // while this folder object still exists.
    testsupport::TempDir dir;
    // Member initialisers run before the constructor's body, so these two hold the values from
    // before the redirection.
    QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    QByteArray savedHome = qgetenv("VOKT_HOME");

    RegistryFixture()
    {
        QDir().mkpath(dir.file("program"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.file("config")));
        qputenv("VOKT_HOME", QFile::encodeName(dir.file("program")));
    }
    ~RegistryFixture() override
    {
        restore("XDG_CONFIG_HOME", savedConfig);
        restore("VOKT_HOME", savedHome);
    }
    // qgetenv gives an empty array both for an unset variable and for an empty one, so a variable
    // that was set but empty ends up unset.
    static void restore(const char* name, const QByteArray& value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Asks for the process's store at each call instead of keeping one from the start of the test.
    registry::Store store() const { return registry::processStore(); }
};

}  // namespace

TEST_F(RegistryFixture, SavedValuesReadBack)
{
    struct Case { const char* saved; std::string read; };
    // After a lower-case "0x" the hexadecimal digits count up to the first other character:
    // "0x12g4" stops at g and reads as 12, and "0xZZ" has none and reads as 0. The number comes
    // back in lower case between "&H" and "&".
    const Case cases[] = {
        {"0x1A", "&H1a&"},
        {"0X1A", "0X1A"},               // only a lower-case x makes a number
        {"0xZZ", "&H0&"},
        {"0x", "&H0&"},
        {"0x100", "&H100&"},
        {"0xff", "&Hff&"},
        {"0xFFFFFFFFF", "&Hffffffff&"}, // nine F's: held at the largest 32-bit value
        {"0x12g4", "&H12&"},
        {"12", "12"},
        {"", "default"},                // an empty text reads as the default
    };
    for (const Case& c : cases) {
        ASSERT_EQ(PrivateSaveSetting("App", "Section", "Value", c.saved), 0) << c.saved;
        EXPECT_EQ(PrivateGetSetting("App", "Section", "Value", "default"), c.read) << c.saved;
    }
    // Fetched before the next save overwrites it: the loop's last case left an empty text here.
    // That it is stored as a text shows that the default comes in at reading and not because the
    // value is missing.
    const auto stored = store().value(Root::CurrentUser, "SOFTWARE\\App\\Section", "Value");
    ASSERT_EQ(PrivateSaveSetting("App", "Section", "Value", "0x1A"), 0);
    EXPECT_EQ(store().value(Root::CurrentUser, "SOFTWARE\\App\\Section", "Value"), registry::Value::fromNumber(26));
    EXPECT_EQ(stored, registry::Value::fromText(""));
}

TEST_F(RegistryFixture, MissingValuesGiveTheDefault)
{
    EXPECT_EQ(PrivateGetSetting("App", "Section", "Missing", "dflt"), "dflt");
    EXPECT_EQ(PrivateGetSetting("App", "Section", "Missing", ""), "");
    EXPECT_EQ(PrivateGetSetting("$Classes", ".pdf", "", "none"), "none");
    // A default is handed back whole, NUL included, whereas a stored text reads back only up to
    // its NUL.
    const std::string withNul = "a\0b"s;
    EXPECT_EQ(PrivateGetSetting("Nowhere", "", "", withNul), withNul);
}

TEST_F(RegistryFixture, NamesIgnoreCase)
{
    ASSERT_EQ(PrivateSaveSetting("MyApp", "Window", "Pos", "100,200"), 0);
    EXPECT_EQ(PrivateGetSetting("MYAPP", "window", "pOS", ""), "100,200");
    // Another spelling must reach the same value; otherwise the read below would still give
    // "100,200".
    ASSERT_EQ(PrivateSaveSetting("myapp", "WINDOW", "POS", "5,6"), 0);
    EXPECT_EQ(PrivateGetSetting("MyApp", "Window", "Pos", ""), "5,6");
    // One key only, and it keeps the spelling of the first save.
    EXPECT_EQ(store().subkeys(Root::CurrentUser, "SOFTWARE"), QStringList{"MyApp"});
}

TEST_F(RegistryFixture, WhereValuesGo)
{
    // The same application, section and name are saved under both roots, so a mix-up would show as
    // the wrong text in the reads below.
    ASSERT_EQ(PrivateSaveSetting("$App", "S", "k", "machine"), 0);
    ASSERT_EQ(PrivateSaveSetting("App", "S", "k", "user"), 0);
    ASSERT_EQ(PrivateSaveSetting("Only", "", "k", "no section"), 0);
    ASSERT_EQ(PrivateSaveSetting("", "Sec", "k", "no application"), 0);
    // Backslashes in the application name make key levels, and the empty section adds none.
    ASSERT_EQ(PrivateSaveSetting("$Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE", "", "", "ie"), 0);

    EXPECT_EQ(store().value(Root::LocalMachine, "SOFTWARE\\App\\S", "k")->text, "machine");
    EXPECT_EQ(store().value(Root::CurrentUser, "SOFTWARE\\App\\S", "k")->text, "user");
    EXPECT_EQ(store().value(Root::CurrentUser, "SOFTWARE\\Only", "k")->text, "no section");
    EXPECT_EQ(store().value(Root::CurrentUser, "SOFTWARE\\Sec", "k")->text, "no application");
    EXPECT_EQ(store().value(Root::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE", "")->text,
              "ie");
    EXPECT_EQ(PrivateGetSetting("$App", "S", "k", ""), "machine");
    EXPECT_EQ(PrivateGetSetting("App", "S", "k", ""), "user");
    EXPECT_TRUE(QFileInfo::exists(dir.file("program/machine-registry.txt")));
    EXPECT_TRUE(QFileInfo::exists(dir.file("config/vokt/registry.txt")));
}

TEST_F(RegistryFixture, KanjiNamesStayWhole)
{
    // 表 is 95 5C: its second byte is no separator.
    ASSERT_EQ(sj("表")[1], '\\');
    // Splitting byte by byte at 5C would cut the name in two, and the subkey list below would not
    // show it whole.
    ASSERT_EQ(PrivateSaveSetting(sj("表示"), sj("設定"), sj("値"), sj("日本語")), 0);
    EXPECT_EQ(PrivateGetSetting(sj("表示"), sj("設定"), sj("値"), ""), sj("日本語"));
    EXPECT_EQ(store().subkeys(Root::CurrentUser, "SOFTWARE"), QStringList{QStringLiteral("表示")});
}

TEST_F(RegistryFixture, LimitsOfKeyAndValue)
{
    const std::string longSection(1024 - 13, 's');   // SOFTWARE\App\ + 1011 = 1024 bytes
    EXPECT_EQ(PrivateSaveSetting("App", longSection, "k", "x"), 87);
    EXPECT_EQ(PrivateGetSetting("App", longSection, "k", "d"), "d");

    // The value limit shows at reading, not at saving: both saves return 0, but 1024 bytes read
    // back as the default while 1023 come back whole.
    const std::string fits(1023, 'v'), tooLong(1024, 'v');
    ASSERT_EQ(PrivateSaveSetting("App", "S", "fits", fits), 0);
    ASSERT_EQ(PrivateSaveSetting("App", "S", "long", tooLong), 0);
    EXPECT_EQ(PrivateGetSetting("App", "S", "fits", "d"), fits);
    EXPECT_EQ(PrivateGetSetting("App", "S", "long", "d"), "d");

    ASSERT_EQ(PrivateSaveSetting("App", "S", "nul", "ab\0cd"s), 0);
    EXPECT_EQ(PrivateGetSetting("App", "S", "nul", "d"), "ab");
}

TEST_F(RegistryFixture, AFailedWriteIsReported)
{
    // The program folder's name is taken by a plain file: nothing can be written there.
    ASSERT_TRUE(testsupport::writeFile(dir.file("blocked"), "x"));
    // Replaces the fixture's folder in the middle of the test; the destructor still restores the
    // value from before the test.
    qputenv("VOKT_HOME", QFile::encodeName(dir.file("blocked")));
    EXPECT_EQ(PrivateSaveSetting("$App", "S", "k", "v"), 5);
    EXPECT_EQ(PrivateGetSetting("$App", "S", "k", "d"), "d");
    // User settings lie under the other variable, so the blocked program folder does not touch
    // them.
    EXPECT_EQ(PrivateSaveSetting("App", "S", "k", "v"), 0);
}

TEST_F(RegistryFixture, DeletingFollowsWhatIsGiven)
{
    auto exists = [&](const char* path) { return store().keyExists(Root::CurrentUser, path); };
    auto build = [] {
        PrivateSaveSetting("App", "A", "v", "1");
        PrivateSaveSetting("App", "A", "w", "2");
        PrivateSaveSetting("App", "B", "v", "1");
        PrivateSaveSetting("App", "C\\Deep", "v", "1");   // C has a subkey
        PrivateSaveSetting("App", "D", "v", "1");
    };
    build();

    EXPECT_EQ(PrivateDeleteSetting("App", "A", "V"), 0);
    EXPECT_EQ(PrivateGetSetting("App", "A", "v", "gone"), "gone");
    EXPECT_EQ(PrivateGetSetting("App", "A", "w", ""), "2");
    EXPECT_EQ(PrivateDeleteSetting("App", "A", "v"), 0);          // a missing value is passed over
    EXPECT_EQ(PrivateDeleteSetting("App", "Nope", "v"), 2);       // a missing key is not

    EXPECT_EQ(PrivateDeleteSetting("App", "B", ""), 0);
    EXPECT_FALSE(exists("SOFTWARE\\App\\B"));
    // The result is 0 although the key stays, so a caller cannot tell from it that a section with
    // subkeys was kept.
    EXPECT_EQ(PrivateDeleteSetting("App", "C", ""), 0);
    EXPECT_TRUE(exists("SOFTWARE\\App\\C\\Deep"));                // refused: it has a subkey

    EXPECT_EQ(PrivateDeleteSetting("", "A", "v"), 87);            // nothing is asked
    EXPECT_EQ(PrivateDeleteSetting("App", "", "v"), 87);
    // A "$" with nothing after it counts as an empty application name.
    EXPECT_EQ(PrivateDeleteSetting("$", "", ""), 87);
    EXPECT_TRUE(exists("SOFTWARE\\App\\A"));

    // The application alone: every section without subkeys goes, before and after C.
    EXPECT_EQ(PrivateDeleteSetting("App", "", ""), 0);
    // A still held the value w, so values do not keep a section alive; only subkeys do.
    EXPECT_FALSE(exists("SOFTWARE\\App\\A"));
    EXPECT_FALSE(exists("SOFTWARE\\App\\D"));
    EXPECT_TRUE(exists("SOFTWARE\\App\\C\\Deep"));
    // The application's own key stays as long as C is below it.
    EXPECT_TRUE(exists("SOFTWARE\\App"));

    // With Deep gone, C has no subkey any more, so the next call can remove C and then App itself.
    EXPECT_EQ(PrivateDeleteSetting("App", "C\\Deep", ""), 0);
    EXPECT_EQ(PrivateDeleteSetting("App", "", ""), 0);
    EXPECT_FALSE(exists("SOFTWARE\\App"));
    EXPECT_TRUE(exists("SOFTWARE"));
    EXPECT_EQ(PrivateDeleteSetting("App", "", ""), 2);

    PrivateSaveSetting("$App", "S", "k", "v");
    EXPECT_EQ(PrivateDeleteSetting("$App", "", ""), 0);
    EXPECT_FALSE(store().keyExists(Root::LocalMachine, "SOFTWARE\\App"));
}
