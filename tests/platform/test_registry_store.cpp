/*
 * Exercises the registry store, which keeps keys with text and number values in plain text files,
 * one for the user's tree and one for the machine's. Changes go in through setValue, createKey,
 * deleteValue and deleteKey, which answer with an error code; results are read back through the
 * store, through a second store on the same files, or from the bytes of the file. StoreFixture
 * gives its tests fresh files in a temporary folder, while the last test checks the default places
 * and changes the environment of the process meanwhile.
 */
#include <gtest/gtest.h>

#include "cp932.h"
#include "registry_store.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <unistd.h>
#include <sys/stat.h>

using namespace registry;
using testsupport::TempDir;

namespace {

constexpr Root kUser = Root::CurrentUser;
constexpr Root kMachine = Root::LocalMachine;

// dir is declared before store because store's paths are built from it and members are initialised
// in that order. The program folder is made here, but the folders above the user's file are left
// for the store to create at its first write.
struct StoreFixture : ::testing::Test {
    TempDir dir;
    Store store{dir.file("config/vokt/registry.txt"), dir.file("program/machine-registry.txt")};
    StoreFixture() { QDir().mkpath(dir.file("program")); }
};

mode_t modeOf(const QString& path)
{
    // Zeroed, so a path that stat cannot read gives mode 0 and fails the comparisons. The mask
    // 07777 drops the file type bits and keeps the permissions.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

}  // namespace

TEST_F(StoreFixture, ValuesKeepTheirTypeThroughTheFile)
{
    // The cases strain the format in different ways: quotes, backslashes and tabs, line ends and
    // control characters, an empty text that must differ from a missing value, the largest 32-bit
    // number, and the unnamed value, whose name is empty.
    struct Case { const char* name; Value value; };
    const Case cases[] = {
        {"Text", Value::fromText(QStringLiteral("C:\\Program Files\\\"x\"\tend"))},
        {"Lines", Value::fromText(QStringLiteral("a\r\nb\x01"))},
        {"Kanji", Value::fromText(QStringLiteral("表示①～"))},
        {"Empty", Value::fromText(QString())},
        {"Zero", Value::fromNumber(0)},
        {"Big", Value::fromNumber(0xFFFFFFFFu)},
        {"", Value::fromText(QStringLiteral("unnamed"))},
    };
    for (const Case& c : cases)
        ASSERT_EQ(store.setValue(kUser, "SOFTWARE\\App\\Section", QString::fromUtf8(c.name), c.value), ErrorNone);

    // A second store on the same files stands for another program reading them.
    Store other(store.file(kUser), store.file(kMachine));
    for (const Case& c : cases) {
        const auto v = other.value(kUser, "SOFTWARE\\App\\Section", QString::fromUtf8(c.name));
        ASSERT_TRUE(v) << c.name;
        EXPECT_EQ(*v, c.value) << c.name;
    }
}

TEST_F(StoreFixture, FileIsReadableText)
{
    store.setValue(kUser, "SOFTWARE\\App\\Window", "Place", Value::fromText("100,200"));
    store.setValue(kUser, "SOFTWARE\\App\\Window", "", Value::fromText("a\\b"));
    store.setValue(kUser, "SOFTWARE\\App\\Window", "Count", Value::fromNumber(26));
    store.createKey(kUser, "SOFTWARE\\App\\100%\x01");
    // Pins the format: parent keys get lines of their own and keys are sorted, but values stay in
    // the order they were set. The unnamed value is written @, a backslash in a text is doubled
    // and 26 becomes eight hex digits. In key names % itself turns into %25, so that the %01 of a
    // control character cannot be mistaken for plain text.
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(store.file(kUser))),
              "VOKT registry 1\n"
              "[SOFTWARE]\n"
              "[SOFTWARE\\App]\n"
              "[SOFTWARE\\App\\100%25%01]\n"
              "[SOFTWARE\\App\\Window]\n"
              "\"Place\"=\"100,200\"\n"
              "@=\"a\\\\b\"\n"
              "\"Count\"=dword:0000001a\n");
    EXPECT_EQ(store.subkeys(kUser, "SOFTWARE\\App"), QStringList({"100%\x01", "Window"}));
}

TEST_F(StoreFixture, NamesIgnoreCaseAndKeepTheirSpelling)
{
    ASSERT_EQ(store.setValue(kUser, "Software\\MyApp", "WindowPos", Value::fromText("1")), ErrorNone);
    // Same key and value in other letter case: the text is replaced, but the spelling of the first
    // write stays in the file. Full-width letters match without regard to case as well, so the
    // comparison goes beyond ASCII.
    ASSERT_EQ(store.setValue(kUser, "SOFTWARE\\MYAPP", "windowpos", Value::fromText("2")), ErrorNone);
    ASSERT_EQ(store.setValue(kUser, "software\\myapp\\Ｓｅｃ", "x", Value::fromNumber(1)), ErrorNone);

    EXPECT_EQ(store.value(kUser, "software\\myapp", "WINDOWPOS")->text, "2");
    EXPECT_TRUE(store.keyExists(kUser, "SOFTWARE\\MyApp\\ｓｅｃ"));
    EXPECT_EQ(store.subkeys(kUser, "SOFTWARE"), QStringList{"MyApp"});
    const QString text = QString::fromUtf8(testsupport::readFile(store.file(kUser)));
    EXPECT_TRUE(text.contains("[Software\\MyApp]\n\"WindowPos\"=\"2\"\n")) << qPrintable(text);
}

TEST_F(StoreFixture, SubkeysAreListedInOrderWithoutRegardToCase)
{
    for (const char* name : {"beta", "Alpha", "gamma", "ALPHA2"})
        store.createKey(kUser, QStringLiteral("SOFTWARE\\App\\") + name);
    // Sorting by character code would put ALPHA2 before Alpha, since "L" comes before "l".
    EXPECT_EQ(store.subkeys(kUser, "SOFTWARE\\App"), QStringList({"Alpha", "ALPHA2", "beta", "gamma"}));
}

TEST_F(StoreFixture, BackslashSplitsOnlyDecodedText)
{
    // 表 is 95 5C in CP932: decoded first, its second byte is no separator.
    const QString path = QStringLiteral("SOFTWARE\\") + cp932::decode("\x95\x5C\\A");
    ASSERT_EQ(store.setValue(kUser, path, "v", Value::fromText("x")), ErrorNone);
    EXPECT_EQ(store.subkeys(kUser, "SOFTWARE"), QStringList{QStringLiteral("表")});
    EXPECT_EQ(store.subkeys(kUser, QStringLiteral("SOFTWARE\\表")), QStringList{"A"});
}

TEST_F(StoreFixture, UserFileIsPrivate)
{
    ASSERT_EQ(store.setValue(kUser, "SOFTWARE\\App", "v", Value::fromText("x")), ErrorNone);
    // The store made the folder too, so both modes are its doing. After the chmod below, the next
    // write has to bring back 0600 rather than keep the wider mode it finds.
    EXPECT_EQ(modeOf(store.file(kUser)), 0600u);
    EXPECT_EQ(modeOf(QFileInfo(store.file(kUser)).absolutePath()), 0700u);

    ::chmod(QFile::encodeName(store.file(kUser)).constData(), 0644);
    ASSERT_EQ(store.setValue(kUser, "SOFTWARE\\App", "v", Value::fromText("y")), ErrorNone);
    EXPECT_EQ(modeOf(store.file(kUser)), 0600u);
}

TEST_F(StoreFixture, TreesAreSeparate)
{
    ASSERT_EQ(store.setValue(kMachine, "SOFTWARE\\App", "v", Value::fromText("machine")), ErrorNone);
    ASSERT_EQ(store.setValue(kUser, "SOFTWARE\\App", "v", Value::fromText("user")), ErrorNone);
    EXPECT_EQ(store.value(kMachine, "SOFTWARE\\App", "v")->text, "machine");
    EXPECT_EQ(store.value(kUser, "SOFTWARE\\App", "v")->text, "user");
    EXPECT_TRUE(QFileInfo::exists(dir.file("program/machine-registry.txt")));
}

TEST_F(StoreFixture, UnwritableMachineTreeFailsWithAnErrorCode)
{
    // A folder that cannot hold files (even for root): its name is taken by a plain file.
    ASSERT_TRUE(testsupport::writeFile(dir.file("blocked"), "x"));
    Store locked(dir.file("config/registry.txt"), dir.file("blocked/machine-registry.txt"));
    EXPECT_EQ(locked.setValue(kMachine, "SOFTWARE\\App", "v", Value::fromText("x")), ErrorAccessDenied);
    EXPECT_EQ(locked.createKey(kMachine, "SOFTWARE\\App"), ErrorAccessDenied);
    EXPECT_FALSE(locked.value(kMachine, "SOFTWARE\\App", "v"));
    EXPECT_EQ(locked.setValue(kUser, "SOFTWARE\\App", "v", Value::fromText("x")), ErrorNone);
}

TEST_F(StoreFixture, ReadOnlyTreeIsNotReplaced)
{
    ASSERT_EQ(store.setValue(kMachine, "SOFTWARE\\App", "v", Value::fromText("x")), ErrorNone);
    ::chmod(QFile::encodeName(store.file(kMachine)).constData(), 0444);
    // Root too: the file's mode says it is read-only.
    EXPECT_EQ(store.setValue(kMachine, "SOFTWARE\\App", "v", Value::fromText("y")), ErrorAccessDenied);
    EXPECT_EQ(store.value(kMachine, "SOFTWARE\\App", "v")->text, "x");
}

TEST_F(StoreFixture, DeletingKeysAndValues)
{
    store.setValue(kUser, "SOFTWARE\\App\\A", "v", Value::fromText("1"));
    store.setValue(kUser, "SOFTWARE\\App\\A", "w", Value::fromText("2"));
    store.createKey(kUser, "SOFTWARE\\App\\B\\Deep");

    // Value names are matched without regard to case, so V removes v. A second try gives the
    // not-found code, the same as for a missing key.
    EXPECT_EQ(store.deleteValue(kUser, "SOFTWARE\\App\\A", "V"), ErrorNone);
    EXPECT_FALSE(store.value(kUser, "SOFTWARE\\App\\A", "v"));
    EXPECT_EQ(store.value(kUser, "SOFTWARE\\App\\A", "w")->text, "2");
    EXPECT_EQ(store.deleteValue(kUser, "SOFTWARE\\App\\A", "v"), ErrorFileNotFound);
    EXPECT_EQ(store.deleteValue(kUser, "SOFTWARE\\App\\Missing", "v"), ErrorFileNotFound);

    // deleteKey takes the parent's path and the name of one child. With subkeys refused, a tree
    // has to be taken down from its leaves.
    EXPECT_EQ(store.deleteKey(kUser, "SOFTWARE\\App", "b"), ErrorAccessDenied);  // has a subkey
    EXPECT_TRUE(store.keyExists(kUser, "SOFTWARE\\App\\B\\Deep"));
    EXPECT_EQ(store.deleteKey(kUser, "SOFTWARE\\App", "a"), ErrorNone);           // values go with it
    EXPECT_FALSE(store.keyExists(kUser, "SOFTWARE\\App\\A"));
    EXPECT_EQ(store.deleteKey(kUser, "SOFTWARE\\App", "A"), ErrorFileNotFound);
    EXPECT_EQ(store.deleteKey(kUser, "SOFTWARE\\Nowhere", "A"), ErrorFileNotFound);
}

TEST_F(StoreFixture, BadNamesAreRefused)
{
    EXPECT_EQ(store.setValue(kUser, "", "v", Value::fromText("x")), ErrorInvalidParameter);
    // The limit is 255 characters for one part of a path, not for the whole: 256 is refused here
    // and 255 accepted below.
    EXPECT_EQ(store.setValue(kUser, "SOFTWARE\\" + QString(256, 'k'), "v", Value::fromText("x")),
              ErrorInvalidParameter);
    EXPECT_EQ(store.setValue(kUser, "SOFTWARE\\" + QString(255, 'k'), "v", Value::fromText("x")), ErrorNone);
    EXPECT_EQ(store.deleteKey(kUser, "SOFTWARE", "a\\b"), ErrorInvalidParameter);
}

TEST_F(StoreFixture, DamagedFileIsReadButNeverRewritten)
{
    // A dword needs eight hex digits, so dword:12 is malformed. Reading passes over it and the
    // stray line and stays in the same key, so Late still gives 255.
    const QByteArray damaged = "VOKT registry 1\n"
                               "[SOFTWARE\\App]\n"
                               "\"Good\"=\"kept\"\n"
                               "\"Bad\"=dword:12\n"
                               "this line is not a setting\n"
                               "\"Late\"=dword:000000ff\n";
    ASSERT_TRUE(testsupport::writeFile(store.file(kUser), damaged));
    EXPECT_EQ(store.value(kUser, "SOFTWARE\\App", "Good")->text, "kept");
    EXPECT_EQ(store.value(kUser, "SOFTWARE\\App", "Late")->number, 255u);
    EXPECT_FALSE(store.value(kUser, "SOFTWARE\\App", "Bad"));

    // A rewrite could hold just what was understood and would lose the rest, so the change is
    // refused and the bytes stay as they were.
    EXPECT_EQ(store.setValue(kUser, "SOFTWARE\\App", "New", Value::fromText("x")), ErrorBadDb);
    EXPECT_EQ(testsupport::readFile(store.file(kUser)), damaged);
}

// A file edited by hand in CP932 is not UTF-8: read as far as it goes, never rewritten (its
// Japanese would come back as replacement characters).
TEST_F(StoreFixture, AFileThatIsNotUtf8IsDamaged)
{
    const QByteArray cp932 = "VOKT registry 1\n[SOFTWARE\\App]\n\"Path\"=\"" + testsupport::sjis("データ") + "\"\n"
                             "\"Count\"=dword:00000002\n";
    ASSERT_TRUE(testsupport::writeFile(store.file(kUser), cp932));
    EXPECT_EQ(store.value(kUser, "SOFTWARE\\App", "Count")->number, 2u);
    EXPECT_EQ(store.setValue(kUser, "SOFTWARE\\App", "Count", Value::fromNumber(3)), ErrorBadDb);
    EXPECT_EQ(store.createKey(kUser, "SOFTWARE\\Other"), ErrorBadDb);
    EXPECT_EQ(testsupport::readFile(store.file(kUser)), cp932);
}

// A key name holding "\" (written %5C) is written back as %5C, so the file stays one the store
// reads cleanly.
TEST_F(StoreFixture, AnEscapedBackslashInAKeyNameComesBackTheSame)
{
    // setValue splits a path at its backslashes, so such a name has to be put straight into the
    // file. The absent [SOFTWARE] line is no damage: the write to another key below succeeds.
    const QByteArray file = "VOKT registry 1\n[SOFTWARE\\a%5Cb]\n\"v\"=\"1\"\n";
    ASSERT_TRUE(testsupport::writeFile(store.file(kUser), file));
    EXPECT_EQ(store.subkeys(kUser, "SOFTWARE"), QStringList{"a\\b"});
    ASSERT_EQ(store.setValue(kUser, "SOFTWARE\\Other", "w", Value::fromText("2")), ErrorNone);
    EXPECT_TRUE(testsupport::readFile(store.file(kUser)).contains("[SOFTWARE\\a%5Cb]\n\"v\"=\"1\"\n"));
    EXPECT_EQ(store.subkeys(kUser, "SOFTWARE"), (QStringList{"a\\b", "Other"}));
    // The file is still clean: a further change is written.
    EXPECT_EQ(store.setValue(kUser, "SOFTWARE\\Other", "w", Value::fromText("3")), ErrorNone);
    EXPECT_EQ(store.value(kUser, "SOFTWARE\\Other", "w")->text, "3");
}

TEST_F(StoreFixture, ChangesFromTwoProgramsAreBothKept)
{
    Store other(store.file(kUser), store.file(kMachine));
    store.setValue(kUser, "SOFTWARE\\App", "first", Value::fromText("1"));
    other.setValue(kUser, "SOFTWARE\\App", "second", Value::fromText("2"));
    // By now the file holds "second", which this store did not write. It must read the file again
    // before adding "third"; working from what it knew after "first" would drop the other
    // program's change.
    store.setValue(kUser, "SOFTWARE\\App", "third", Value::fromText("3"));
    for (const char* name : {"first", "second", "third"})
        EXPECT_TRUE(other.value(kUser, "SOFTWARE\\App", name)) << name;
}

TEST(RegistryFiles, DefaultPlacesFollowTheEnvironment)
{
    // The environment belongs to the whole process, so the old values are kept and put back below.
    // The checks in between are EXPECTs, which carry on after a failure, so the restoring is still
    // reached.
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedHome = qgetenv("VOKT_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/vokt-xdg-test");
    qputenv("VOKT_HOME", "/opt/vokt");
    EXPECT_EQ(Store::defaultUserFile(), "/tmp/vokt-xdg-test/vokt/registry.txt");
    EXPECT_EQ(processStore().file(kUser), "/tmp/vokt-xdg-test/vokt/registry.txt");
    EXPECT_EQ(processStore().file(kMachine), "/opt/vokt/machine-registry.txt");
    qunsetenv("VOKT_HOME");
    // processStore follows the environment as it is at the call: without VOKT_HOME the machine
    // file belongs in the program's own folder.
    EXPECT_EQ(processStore().file(kMachine),
              Store::machineFileIn(QCoreApplication::applicationDirPath()));
    for (auto [name, saved] : {std::pair{"XDG_CONFIG_HOME", savedConfig}, std::pair{"VOKT_HOME", savedHome}}) {
        if (saved.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, saved);
    }
    EXPECT_EQ(Store::machineFileIn("/opt/vokt/"), "/opt/vokt/machine-registry.txt");
}
