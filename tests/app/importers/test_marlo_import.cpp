/*
 * Checks how the CSV cut data of chosen model folders becomes each model's binary cut list. A test
 * builds model folders below the project folder, calls import(), and compares the list's bytes,
 * the files left in the folder, the boxes shown and the indexes passed to the progress callback.
 * The expected bytes come from cutListBytes, which lays them out without the code under test. The
 * CSV is renamed to a backup only after its list is written, so the failure tests look at both
 * files to see how far a model got. A test that meets problems usually finds the confirmation in
 * the first box and the report in the second.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>
#include <unistd.h>

#include "app_state.h"
#include "file_limit.h"
#include "lock_fixture.h"
#include "marlo_import.h"
#include "message_box.h"
#include "program_folder.h"
#include "settings_file.h"
#include "test_support.h"

using testsupport::readFile;
using testsupport::sjis;
using testsupport::writeFile;

namespace {

// The import fixture: a title line, records across a line end, a record with Y 0.
const char* const kFixtureCsv = "品番,板厚,幅,長さ,数量\r\n"
                                "P-10,6,300,150,4\r\n"
                                "\"Q,7\",3.2,1219.5,600,2\r\n"
                                "R8,9,250,0,1\r\n"
                                "S9,0.25,40,30,1,T10,16,500,400\r\n"
                                "12\r\n";

// One expected slot of a cut list, in the order in which its values are stored. Shape, FitClass
// and the row number are missing because cutListBytes fills them in itself.
struct Piece {
    const char* mark;
    // The thickness as the import writes it, with a leading blank and no zero before the point:
    // 0.25 is " .25".
    const char* size;
    float x;
    float y;
    // Two bytes wide like the field in the file, hence the limit of 32767 that the import tests
    // come up against.
    int16_t count;
};

// A cut list laid out by hand: "VER2.0", the count at byte 6, zeros to byte 79, then one
// 80-byte slot per piece (blank-padded texts, Shape 1, X, Y, count, FitClass 0, row).
QByteArray cutListBytes(const std::vector<Piece>& pieces)
{
    // The header is as long as a slot, so piece k starts at byte 80 * k and a list of n pieces
    // takes 80 * (n + 1) bytes: 160 for one piece, 400 for four.
    QByteArray out(80, '\0');
    std::memcpy(out.data(), "VER2.0", 6);
    qToLittleEndian<int16_t>(int16_t(pieces.size()), out.data() + 6);
    int16_t row = 0;
    for (const Piece& p : pieces) {
        QByteArray slot(80, '\0');
        // Converted before it is padded, so that 32 counts bytes and not characters; a kanji takes
        // two. The padding also guarantees that the copy below has 32 bytes to read.
        const QByteArray mark = sjis(p.mark).leftJustified(32, ' ');
        const QByteArray size = QByteArray(p.size).leftJustified(32, ' ');
        std::memcpy(slot.data(), mark.constData(), 32);
        std::memcpy(slot.data() + 32, size.constData(), 32);
        // The fields follow each other without gaps: 64 + 2 = 66 for X, + 4 = 70 for Y, + 4 = 74
        // for the count, + 2 = 76 for FitClass, which keeps its zero, and 78 for the row. The
        // floats are therefore not aligned, and qToLittleEndian writes them bytewise in the file's
        // order.
        qToLittleEndian<int16_t>(1, slot.data() + 64);
        qToLittleEndian<float>(p.x, slot.data() + 66);
        qToLittleEndian<float>(p.y, slot.data() + 70);
        qToLittleEndian<int16_t>(p.count, slot.data() + 74);
        // Incremented before it is stored, so rows count from 1.
        qToLittleEndian<int16_t>(++row, slot.data() + 78);
        out += slot;
    }
    return out;
}

// A folder whose entries cannot change (the immutable flag works for root as well), or a
// read-only one for an ordinary user.
class FrozenEntry {
public:
    // Tries the immutable flag first and changes the mode only for an ordinary user, since root
    // may write whatever the mode says. When neither works both flags stay false, so a test has to
    // ask frozen() or immutable() and skip.
    explicit FrozenEntry(const QString& path) : m_path(path)
    {
        if (lockfixture::setImmutable(path, true))
            m_immutable = true;
        else if (::geteuid() != 0)
            m_readOnly = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    }
    // Undoes only what the constructor managed to do. An entry left frozen could not be removed
    // afterwards, so the tests keep the object in a block of its own that ends before they clear
    // or reuse the folder.
    ~FrozenEntry()
    {
        if (m_immutable)
            lockfixture::setImmutable(m_path, false);
        if (m_readOnly)
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool frozen() const { return m_immutable || m_readOnly; }
    // Only an immutable entry cannot be renamed: a read-only file is renamed through its folder.
    bool immutable() const { return m_immutable; }

private:
    QString m_path;
    bool m_immutable = false;
    bool m_readOnly = false;
};

class MarloImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application state is shared by the whole process, so both paths are set again for
        // each test. They end in a slash because names are appended to them directly.
        appState().DataPath = home.file("DATA/");
        appState().LastImportFolder = project();
        QDir().mkpath(project());
    }

    QString project() const { return home.path() + "/DATA/P.ITA/"; }
    QString model(const QString& name) const { return project() + name + "/"; }
    // Without csvName the model folder stays empty, which stands for a model with nothing to
    // import. A failed ASSERT leaves only this helper, not the test that called it.
    void makeModel(const QString& name, const char* csvName = nullptr, const QByteArray& csv = {})
    {
        QDir().mkpath(model(name));
        if (csvName) {
            ASSERT_TRUE(writeFile(model(name) + csvName, csv));
        }
    }
    QByteArray cutList(const QString& name) const { return readFile(model(name) + "KIRIxITAv3.DAT"); }
    // Sorted by name, so that comparisons do not depend on the order in which the file system
    // lists the files.
    QStringList entries(const QString& name) const { return QDir(model(name)).entryList(QDir::Files, QDir::Name); }

    // The answer is set before the call because the confirmation box asks for it during the
    // import. Clearing done makes it hold the indexes of the latest import only.
    marloimport::ImportResult import(const std::vector<QString>& models, int answer = msgbox::IdOk)
    {
        boxes.answer(answer);
        done.clear();
        return marloimport::ImportModelCsvFiles(project(), models, boxes, [this](std::size_t i) { done.push_back(i); });
    }

    testsupport::ProgramFolder home;
    msgbox::ScriptedMessageBoxes boxes;
    std::vector<std::size_t> done;
};

TEST_F(MarloImport, ListsTheModelFoldersWithTitleAndCutDataFile)
{
    makeModel("M.MDL", "m.csv", "x");
    // The title is the second line of the file, and its blanks on both sides must survive.
    ASSERT_TRUE(writeFile(model("M.MDL") + "TITLEv3.DAT", sjis(" 0 \r\n  板 タイトル  \r\n会社\r\n")));
    makeModel("N.MDL");
    makeModel("a.mdl", "A.Csv", "x");
    makeModel("O.MDL");
    ASSERT_TRUE(writeFile(model("O.MDL") + "TITLEv3.DAT", " 0 \r\n"));   // no title line
    makeModel("Q.MDL");
    QDir().mkpath(model("Q.MDL") + "Q.CSV");                              // a folder is no file
    ASSERT_TRUE(writeFile(project() + "X.MDL", "a plain file"));
    // The CSV name has to match to its end, in any letter case: "A.Csv" counts for a.mdl,
    // "R.CSV.txt" does not count for R.MDL.
    makeModel("R.MDL", "R.CSV.txt", "x");

    struct Row { const char* folder; const char* title; bool csv; };
    // The order ignores letter case: by character code "a.mdl" would come after all the capitals.
    // X.MDL is absent because it is a plain file and not a folder.
    const Row expected[] = {
        {"a.mdl", "", true},
        {"M.MDL", "  板 タイトル  ", true},   // the line as stored
        {"N.MDL", "", false},
        {"O.MDL", "", false},
        {"Q.MDL", "", false},
        {"R.MDL", "", false},
    };
    const std::vector<marloimport::ModelRow> rows = marloimport::ListImportModels(project());
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].folder, QString::fromUtf8(expected[i].folder));
        EXPECT_EQ(rows[i].title, QString::fromUtf8(expected[i].title)) << expected[i].folder;
        EXPECT_EQ(rows[i].hasCsv, expected[i].csv) << expected[i].folder;
    }
    EXPECT_TRUE(marloimport::ListImportModels(project() + "missing/").empty());
}

TEST_F(MarloImport, ImportsTheCutDataIntoTheModelsCutListAndKeepsTheFileAsBackup)
{
    const QByteArray csv = sjis(kFixtureCsv);
    makeModel("M.MDL", "m.csv", csv);
    // A list with a piece of its own, so that the result shows replacement: "OLD" must be gone and
    // not followed by the new pieces.
    ASSERT_TRUE(writeFile(model("M.MDL") + "KIRIxITAv3.DAT", cutListBytes({{"OLD", " 1", 1, 1, 1}})));
    makeModel("N.MDL");

    EXPECT_EQ(import({"M.MDL"}), marloimport::ImportResult::Done);
    // Six records are read and four are kept. The title line falls out because its count is no
    // number and becomes 0, and R8 because its Y is 0.
    EXPECT_EQ(cutList("M.MDL"), cutListBytes({{"P-10", " 6", 300, 150, 4},
                                              {"Q,7", " 3.2", 1219.5f, 600, 2},
                                              {"S9", " .25", 40, 30, 1},
                                              {"T10", " 16", 500, 400, 12}}));
    EXPECT_EQ(entries("M.MDL"), QStringList({"KIRIxITAv3.DAT", "M_CSV.BAK"}));
    EXPECT_EQ(readFile(model("M.MDL") + "M_CSV.BAK"), csv);
    EXPECT_EQ(done, std::vector<std::size_t>{0});

    // Only the confirmation: all went well.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "VOKT For Windows");
    EXPECT_EQ(boxes.shown[0].text, "板取データ取込を行います");
    EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::OkCancel);
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::None);

    // The backup's name no longer ends in .csv, so the model is listed as having no cut data.
    EXPECT_FALSE(marloimport::ListImportModels(project())[0].hasCsv);   // not imported twice
    EXPECT_TRUE(entries("N.MDL").isEmpty());
}

TEST_F(MarloImport, AnEarlierBackupIsNeverReplaced)
{
    makeModel("M.MDL");
    ASSERT_TRUE(writeFile(model("M.MDL") + "M_CSV.BAK", "first"));
    struct Case { const char* csv; const char* backup; };
    const Case cases[] = {{"M.CSV", "M_CSV_2.BAK"}, {"m.Csv", "M_CSV_3.BAK"}};
    for (const Case& c : cases) {
        // The backup's name goes in as a sixth item, which makes the two files differ in content.
        // The first five items form the record, and the one left over does not stop the import.
        const QByteArray csv = QByteArray("A,1,10,20,1,") + c.backup + "\r\n";
        ASSERT_TRUE(writeFile(model("M.MDL") + c.csv, csv));
        import({"M.MDL"});
        EXPECT_EQ(readFile(model("M.MDL") + c.backup), csv);
        EXPECT_FALSE(QFileInfo::exists(model("M.MDL") + c.csv));
    }
    EXPECT_EQ(readFile(model("M.MDL") + "M_CSV.BAK"), "first");
    EXPECT_EQ(readFile(model("M.MDL") + "M_CSV_2.BAK"), "A,1,10,20,1,M_CSV_2.BAK\r\n");
    // The plain name and the numbers 2 and 3 are taken by now, so the next free one is 4.
    EXPECT_EQ(marloimport::backupNameFor(model("M.MDL"), "M"), "M_CSV_4.BAK");
}

TEST_F(MarloImport, AModelWhoseCutListCannotBeWrittenKeepsItsFilesAndIsNamed)
{
    // A read-only model folder, and a write that fails where the rename would still work
    // (the cut list is replaced only when the new one is whole, the CSV renamed only then).
    enum class Way { ReadOnlyFolder, FullDisk };
    for (Way way : {Way::ReadOnlyFolder, Way::FullDisk}) {
        const QByteArray csv = sjis(kFixtureCsv);
        const QByteArray old = cutListBytes({{"OLD", " 1", 1, 1, 1}});
        // Each round starts from an empty project. This works in the second round only because the
        // frozen folder was released at the end of its block.
        QDir(project()).removeRecursively();
        makeModel("M.MDL", "m.csv", csv);
        ASSERT_TRUE(writeFile(model("M.MDL") + "KIRIxITAv3.DAT", old));
        makeModel("K.MDL", "K.CSV", "A,1,10,20,3\r\n");
        boxes.shown.clear();
        if (way == Way::ReadOnlyFolder) {
            FrozenEntry frozen(model("M.MDL"));
            if (!frozen.frozen())
                GTEST_SKIP() << "the folder cannot be made read-only here";
            EXPECT_EQ(import({"K.MDL", "M.MDL"}), marloimport::ImportResult::Done);
        } else {
            boxes.answer(msgbox::IdOk);
            // Imported directly, which shows no box, so that both ways end with the same two: the
            // confirmation and the report.
            EXPECT_EQ(marloimport::importModelCsv(project(), "K.MDL").outcome, marloimport::Outcome::Imported);
            // K's list of one piece takes 160 bytes and M's list of four takes 400, so a limit of
            // 200 stops only M's.
            FileSizeLimit full(200);   // K's list fits, M's does not
            import({"M.MDL"});
        }
        EXPECT_EQ(cutList("M.MDL"), old) << int(way);
        // Exactly these two names: no backup was made, and no half-written new list was left
        // behind.
        EXPECT_EQ(entries("M.MDL"), QStringList({"KIRIxITAv3.DAT", "m.csv"})) << int(way);
        EXPECT_EQ(readFile(model("M.MDL") + "m.csv"), csv) << int(way);
        EXPECT_EQ(cutList("K.MDL"), cutListBytes({{"A", " 1", 10, 20, 3}}));   // the other model went through

        ASSERT_EQ(boxes.shown.size(), 2u) << int(way);
        const msgbox::Request& box = boxes.shown[1];
        EXPECT_EQ(box.title, "VOKT For Windows");
        EXPECT_EQ(box.buttons, msgbox::Buttons::Ok);
        EXPECT_TRUE(box.text.contains("M.MDL：切り板データを書き込めないため取り込みませんでした。")) << box.text.toStdString();
        EXPECT_FALSE(box.text.contains("K.MDL")) << box.text.toStdString();
    }
}

TEST_F(MarloImport, ACsvThatCannotBeRenamedIsReported)
{
    const QByteArray csv = "A,1,10,20,3\r\n";
    makeModel("M.MDL", "M.CSV", csv);
    {
        // Only the CSV is frozen and not its folder, so the cut list can still be written and the
        // rename alone fails.
        FrozenEntry frozen(model("M.MDL") + "M.CSV");
        if (!frozen.immutable())
            GTEST_SKIP() << "the file cannot be made immutable here (it takes root)";
        import({"M.MDL"});
    }
    EXPECT_EQ(cutList("M.MDL"), cutListBytes({{"A", " 1", 10, 20, 3}}));
    EXPECT_EQ(readFile(model("M.MDL") + "M.CSV"), csv);
    EXPECT_FALSE(QFileInfo::exists(model("M.MDL") + "M_CSV.BAK"));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown[1].text.contains("M.MDL：取り込みましたが、ＣＳＶファイルの名前を変更できません。"))
        << boxes.shown[1].text.toStdString();
}

TEST_F(MarloImport, NothingSelectedOrCancelledImportsNothingButKeepsThePickedFolder)
{
    makeModel("M.MDL", "M.CSV", "A,1,10,20,3\r\n");
    struct Case { std::vector<QString> models; marloimport::ImportResult result; QString text; msgbox::Buttons buttons; };
    const Case cases[] = {
        {{}, marloimport::ImportResult::NothingSelected, "取込むモデル名が選択されていません\r\n選択してください",
         msgbox::Buttons::Ok},
        {{"M.MDL"}, marloimport::ImportResult::Cancelled, "板取データ取込を行います", msgbox::Buttons::OkCancel},
    };
    for (const Case& c : cases) {
        // Removed in each round, so that the folder found in the file below was written by this
        // round and not by the one before.
        QFile::remove(home.path() + "/VOKT.INI");
        boxes.shown.clear();
        appState().LastImportFolder = project();
        EXPECT_EQ(import(c.models, c.models.empty() ? msgbox::IdOk : msgbox::IdCancel), c.result);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.text);
        EXPECT_EQ(boxes.shown[0].title, "VOKT For Windows");
        EXPECT_EQ(boxes.shown[0].buttons, c.buttons);
        EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::None);
        EXPECT_TRUE(readFile(home.path() + "/VOKT.INI").contains(("\"" + project() + "\"").toUtf8()));
        // The callback is not called at all when the import stops before its first model.
        EXPECT_TRUE(done.empty());
        EXPECT_EQ(entries("M.MDL"), QStringList({"M.CSV"}));
    }
}

// A VOKT.INI that cannot take the picked folder (read-only, judged by its mode so it holds for
// root) is named in a box, and the import goes on.
TEST_F(MarloImport, AVoktIniThatCannotBeWrittenIsShownAndTheImportGoesOn)
{
    makeModel("M.MDL", "M.CSV", "A,1,10,20,3\r\n");
    const QString ini = home.path() + "/VOKT.INI";
    ASSERT_TRUE(writeFile(ini, "\"old\"\r\n"));
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner));
    boxes.answer(msgbox::IdOk);
    EXPECT_EQ(import({"M.MDL"}), marloimport::ImportResult::Done);
    ASSERT_EQ(boxes.shown.size(), 2u);
    // The folder is saved before the import asks for confirmation, so here the failure comes first
    // and the confirmation second.
    EXPECT_EQ(boxes.shown[0].text, settingsfile::writeFailureText(ini + " にアクセスする権限がありません。"));
    EXPECT_EQ(boxes.shown[0].title, "VOKT For Windows");
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Warning);
    EXPECT_EQ(boxes.shown[1].text, "板取データ取込を行います");
    EXPECT_EQ(entries("M.MDL"), QStringList({"KIRIxITAv3.DAT", "M_CSV.BAK"}));
    EXPECT_EQ(readFile(ini), QByteArray("\"old\"\r\n"));
}

TEST_F(MarloImport, EachModelGetsOnlyItsOwnPiecesAndTheProblemsAreListed)
{
    makeModel("A.MDL", "A.CSV", "a1,1,10,20,1\r\na2,2,30,40,2\r\n");
    makeModel("B.MDL", "B.CSV", "b1,3,50,60,3\r\n");
    makeModel("C.MDL", "C.CSV", sjis("品番,板厚,幅,長さ,数量\r\n"));   // nothing to take
    makeModel("D.MDL");                                                // its CSV has gone
    // Three cases in one file: e1 has a count that two bytes cannot hold, e2 is taken, and e3 ends
    // after three of its five items.
    makeModel("E.MDL", "E.CSV", "e1,1,10,20,40000\r\ne2,1,10,20,5\r\ne3,1,30\r\n");
    makeModel("F.MDL", "F.CSV", "f1,1,10,20,40000\r\n");
    // A CSV that is listed but cannot be read (reading a process's memory at 0 fails, also for root).
    makeModel("G.MDL");
    ASSERT_TRUE(QFile::link("/proc/self/mem", model("G.MDL") + "G.CSV"));

    import({"A.MDL", "B.MDL", "C.MDL", "D.MDL", "E.MDL", "F.MDL", "G.MDL"});
    EXPECT_EQ(cutList("A.MDL"), cutListBytes({{"a1", " 1", 10, 20, 1}, {"a2", " 2", 30, 40, 2}}));
    EXPECT_EQ(cutList("B.MDL"), cutListBytes({{"b1", " 3", 50, 60, 3}}));
    // Rows number the pieces taken and not the lines of the CSV: e2 stands on the second line but
    // gets row 1.
    EXPECT_EQ(cutList("E.MDL"), cutListBytes({{"e2", " 1", 10, 20, 5}}));   // row 1
    for (const char* untouched : {"C.MDL", "F.MDL"}) {
        EXPECT_FALSE(QFileInfo::exists(model(untouched) + "KIRIxITAv3.DAT")) << untouched;
        EXPECT_EQ(entries(untouched).size(), 1) << untouched;
    }
    // Progress is reported for the failed models too, so that it reaches the end whatever happens.
    EXPECT_EQ(done.size(), 7u);

    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].icon, msgbox::Icon::Warning);
    // The lines follow the order of the selected models. A model may give several, as E and F do,
    // and one without problems gives none, as A and B show.
    EXPECT_EQ(boxes.shown[1].text.split("\r\n"),
              QStringList({"取込で次の問題がありました。", "",
                           "C.MDL：取り込める行がありません。",
                           "D.MDL：ＣＳＶファイルが見つかりません。",
                           "E.MDL：数量が 32767 を超える 1 行は取り込みませんでした。",
                           "E.MDL：ファイルの終わりの 3 項目は５項目に満たないため取り込みませんでした。",
                           "F.MDL：取り込める行がありません。",
                           "F.MDL：数量が 32767 を超える 1 行は取り込みませんでした。",
                           "G.MDL：ＣＳＶファイルを読み込めません。（" + model("G.MDL") + "G.CSV の読み書き中に入出力エラーが起きました。）"}));
    const QString unreadable = boxes.shown[1].text.split("\r\n").last();
    // The path and the folder name are exempt, so any other Latin word fails, such as a system
    // message that was not translated.
    EXPECT_FALSE(testsupport::hasLatinWord(unreadable, {model("G.MDL") + "G.CSV", "G.MDL"})) << unreadable.toStdString();
}

TEST_F(MarloImport, AModelOfMoreRecordsThanACutListHoldsIsNotImported)
{
    QByteArray csv;
    // One record more than fits: the count and the row numbers are two-byte signed values that end
    // at 32767.
    for (int i = 1; i <= marloimport::kCutListCapacity + 1; ++i)
        csv += "P" + QByteArray::number(i) + ",1,10,20,1\r\n";
    makeModel("M.MDL", "M.CSV", csv);
    const QByteArray old = cutListBytes({{"OLD", " 1", 1, 1, 1}});
    ASSERT_TRUE(writeFile(model("M.MDL") + "KIRIxITAv3.DAT", old));
    import({"M.MDL"});
    EXPECT_EQ(cutList("M.MDL"), old);
    EXPECT_EQ(readFile(model("M.MDL") + "M.CSV"), csv);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown[1].text.contains("M.MDL：行数が 32767 を超えるため取り込みませんでした。"));

    // The largest list that fits is written whole.
    csv.truncate(csv.lastIndexOf("P32768"));
    // Without the record P32768 the text holds exactly 32767 records. It overwrites the CSV that
    // the refused import left under its own name.
    ASSERT_TRUE(writeFile(model("M.MDL") + "M.CSV", csv));
    const marloimport::ModelResult r = marloimport::importModelCsv(project(), "M.MDL");
    EXPECT_EQ(r.outcome, marloimport::Outcome::Imported);
    const QByteArray written = cutList("M.MDL");
    // The header and 32767 slots of 80 bytes each, so the last slot starts at byte 80 * 32767 and
    // holds its row number 78 bytes further on.
    ASSERT_EQ(written.size(), 80 * 32768);
    EXPECT_EQ(qFromLittleEndian<int16_t>(written.constData() + 6), 32767);
    EXPECT_EQ(qFromLittleEndian<int16_t>(written.constData() + 80 * 32767 + 78), 32767);
}

TEST_F(MarloImport, RecordsTakeTheTrimmedMarkAndTheThicknessAsText)
{
    struct Case { const char* mark; float thickness; const char* markText; const char* sizeText; };
    // Tabs and full-width blanks around a mark go as well, and a mark of 36 characters is cut to
    // 32. A thickness keeps seven significant digits, so 12345678 becomes 1.234568E+07.
    const Case cases[] = {
        {"  A1 ", 4.5f, "A1", " 4.5"},
        {"\t　B\t", 0, "B", " 0"},
        {"C", 0.25f, "C", " .25"},
        {"D", 3.2f, "D", " 3.2"},
        {"E", 12345678, "E", " 1.234568E+07"},
        {"", 6, "", " 6"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", " 1"},
    };
    std::vector<marlocsv::Record> taken;
    for (const Case& c : cases)
        taken.push_back({QString::fromUtf8(c.mark), c.thickness, 10, 20, 1});
    const marloimport::CutList list = marloimport::buildCutList(taken);
    ASSERT_EQ(list.count, int(std::size(cases)));
    // Pieces start at index 1 of records, so piece k belongs to case k - 1 and k is also its row
    // number.
    for (int k = 1; k <= list.count; ++k) {
        const Case& c = cases[k - 1];
        const CutPieceRecord& r = list.records[std::size_t(k)];
        // Both texts come back padded with blanks to the full 32 characters, so the expected ones
        // are padded too.
        EXPECT_EQ(r.mark(), QString::fromUtf8(c.markText).leftJustified(32)) << c.mark;
        EXPECT_EQ(r.sectionSizeText(), QString::fromUtf8(c.sizeText).leftJustified(32)) << c.mark;
        EXPECT_EQ(r.Shape, 1);
        EXPECT_EQ(r.FitClass, 0);
        EXPECT_EQ(r.RowNumber, k);
    }
}

}  // namespace
