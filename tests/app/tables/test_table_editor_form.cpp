// What the three table editors share, the same steps with each form's own values: the File
// menu, and the keys of the cells.
#include <QFileInfo>

#include "cp932.h"
#include "flex_grid.h"
#include "grid_editor_keys.h"
#include "lock_fixture.h"
#include "table_form_fixture.h"

using testsupport::readFile;
using testsupport::sjis;
using testsupport::writeFile;

namespace {

using tablefixture::drain;
using tablefixture::filesIn;

// Forms fills this struct by position, so a new field needs a value at the same place in each
// entry. The fields row and line describe the same data and must change together: an empty cell
// stays as an empty field, as in 6,,47.1, and the line ends with a comma and CRLF.
struct FormCase {
    const char* form;
    const char* ownFile;        // under the program folder
    const char* saveCaption;
    // Only the open dialog's title varies; the save dialog has the same title for all three forms.
    const char* openTitle;
    const char* fileName;
    const char* ext;
    const char* filter;
    bool startsInTables;        // else in the project folder
    int16_t printKind;
    std::vector<const char*> row;   // a valid row
    const char* line;               // as the table's writer stores it
    int comboColumn;                // 0: none
    const char* keyColumn;          // the name of column 1 in the check's messages
};

// The third entry is the one that differs most: its file lies in the project folder, its extension
// is DAT, and its save caption is worded differently.
const FormCase Forms[] = {
    {"frmInpDef1", "TABLE/DEF1.TBL", "別名で保存(&A)", "定板種別定義ファイルを指定してください", "DEF1.TBL", "TBL",
     "定板種別定義ﾌｧｲﾙ(DEF1.TBL)|*.TBL;*.tbl|全てのﾌｧｲﾙ(*.*)|*.*", true, 10,
     {"SS41", "鋼板", "①板", "6", "", "47.1"}, "SS41,鋼板,①板,6,,47.1,\r\n", 3, "材質名"},
    {"frmInpDef2", "TABLE/DEF2.TBL", "別名で保存(&A)", "定板サイズ定義ファイルを指定してください", "DEF2.TBL", "TBL",
     "定板サイズ定義ﾌｧｲﾙ(DEF2.TBL)|*.TBL;*.tbl|全てのﾌｧｲﾙ(*.*)|*.*", true, 11, {"SS41", "914", "1829"},
     "SS41,914,1829,\r\n", 0, "材料名"},
    {"frmInpDef3", "DATA/P.ITA/Zanzaiv3.DAT", "別名保存(&A)", "残材登録ファイルを指定してください", "Zanzaiv3.DAT", "DAT",
     "残材登録ﾌｧｲﾙ(Zanzaiv3.DAT)|*.DAT;*.dat|全てのﾌｧｲﾙ(*.*)|*.*", false, 12, {"R-9", "SS400", "9", "80", "70", "3"},
     "R-9,SS400,9,80,70,3,\r\n", 2, "登録コード"},
};

// A stand-in for the print preview: it notes the print kind and what the table form's grid
// holds, as the preview reads it, and goes.
class PreviewProbe : public forms::Form {
public:
    // The probe takes the name frmAna3, so code that opens the preview by name gets it instead.
    // The log belongs to the test and must outlive the form.
    PreviewProbe(const QString& tableForm, QStringList* log) : Form(QStringLiteral("frmAna3")), m_form(tableForm), m_log(log) {}

protected:
    void Form_Activate() override
    {
        // The kind is always the first entry, so log[1] is column 1 of the grid's first data row.
        m_log->append(QStringLiteral("PrintKind %1").arg(appState().PrintKind));
        // The grid is read at activation, so the log shows what it holds once the print command
        // has handed over. Row 0 is the header, and the first row with an empty column 1 ends the
        // list.
        if (forms::Form* f = forms::find(m_form))
            if (auto* grid = f->findChild<FlexGrid*>(QStringLiteral("Grid")))
                for (int r = 1; r < grid->Rows() && !grid->TextMatrix(r, 1).isEmpty(); ++r)
                    m_log->append(grid->TextMatrix(r, 1));
        // Unloading comes last, after the log is complete; the print test then expects no frmAna3
        // to be left.
        unload();
    }

private:
    QString m_form;
    QStringList* m_log;
};

// Runs each File menu test once per entry of Forms. The tests work on a program folder of their
// own, and ownFile gives the full path of the form's table inside it.
class TableFileMenu : public tablefixture::TableForms, public ::testing::WithParamInterface<FormCase> {
protected:
    TableEditorForm* openEditor() { return open(GetParam().form); }
    QString ownFile() const { return home.file(QString::fromUtf8(GetParam().ownFile)); }
};

TEST_P(TableFileMenu, TheDialogsCarryTheFormsValues)
{
    const FormCase& c = GetParam();
    TableEditorForm* f = openEditor();
    ASSERT_NE(f, nullptr);
    QStringList items;
    for (int i = 1; i <= 3; ++i) {
        items << f->mniFile(i)->text();
        EXPECT_TRUE(f->mniFile(i)->isEnabled());
    }
    EXPECT_EQ(items, QStringList({"定義ファイル読み込み(&O)", QString::fromUtf8(c.saveCaption), "印刷(&P)"}));

    // No dialogAnswer is set in this test, so both dialogs return as cancelled and only their
    // requests are recorded.
    f->mniFile(1)->trigger();
    f->mniFile(2)->trigger();   // cancelled: nothing checked, nothing written
    // An ASSERT, since the checks below index both entries.
    ASSERT_EQ(dialogs.size(), 2u);
    const QString folder = c.startsInTables ? appState().TableFolder : projectFolder();
    for (const auto& [kind, request] : dialogs) {
        EXPECT_EQ(request.fileName, QString::fromUtf8(c.fileName));
        EXPECT_EQ(request.defaultExt, QString::fromUtf8(c.ext));
        EXPECT_EQ(request.filter, QString::fromUtf8(c.filter));
        EXPECT_EQ(request.initialFolder, folder);
        EXPECT_FALSE(request.overwritePrompt);   // the editor asks itself
    }
    EXPECT_EQ(dialogs[0].kind, filedialogs::Kind::Open);
    EXPECT_EQ(dialogs[0].request.title, QString::fromUtf8(c.openTitle));
    EXPECT_TRUE(dialogs[0].request.fileMustExist);
    EXPECT_EQ(dialogs[1].kind, filedialogs::Kind::Save);
    EXPECT_EQ(dialogs[1].request.title, "別名で保存");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(f->GridChanged, 0);
}

// A failed open must leave the rows, the cursor, the changed flag and the disk as they were, and
// show exactly one error box.
TEST_P(TableFileMenu, OpeningAMissingOrUnreadableFileChangesNothing)
{
    TableEditorForm* f = openEditor();
    ASSERT_NE(f, nullptr);
    const QStringList row1 = rowOf(f, 1), row2 = rowOf(f, 2);
    // A successful open puts the cursor on row 1, column 1, so it starts elsewhere here to make a
    // wrong reset visible.
    goTo(f, 2, 2);
    const QStringList before = filesIn(home.path());

    struct Case {
        QString chosen;
        QString named;     // the path the message names
        QString reason;
    };
    // A folder passes for an existing path but cannot be read as a table, which gives the
    // unreadable case.
    QDir().mkpath(home.file("folder.TBL"));
    // The first case chooses a name without an extension, so the message must name it with the
    // form's own: missing.TBL for the first two forms, missing.DAT for the third.
    const QString missing = home.file(QStringLiteral("missing.") + GetParam().ext);
    const Case cases[] = {
        {home.file("missing"), missing, missing + " が見つかりません。"},
        {" " + home.file("missing.TBL") + " ", home.file("missing.TBL"), home.file("missing.TBL") + " が見つかりません。"},
        {home.file("folder.TBL"), home.file("folder.TBL"), {}},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        dialogAnswer = c.chosen;
        f->mniFile(1)->trigger();
        ASSERT_EQ(boxes.shown.size(), 1u) << c.chosen.toStdString();
        EXPECT_TRUE(boxes.shown[0].text.startsWith(c.named + " を読み込めませんでした。\r\n")) << lastBox().toStdString();
        // The folder case has no fixed reason text, so only the start of its message is checked.
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(boxes.shown[0].text, c.named + " を読み込めませんでした。\r\n" + c.reason);
        }
        EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Critical);
        EXPECT_EQ(rowOf(f, 1), row1);
        EXPECT_EQ(rowOf(f, 2), row2);
        EXPECT_EQ(f->GridChanged, 0);
        EXPECT_EQ(f->Grid->Row(), 2);
        EXPECT_EQ(f->Grid->Col(), 2);
    }
    // No file was made: no copy of a factory table under the missing name.
    EXPECT_EQ(filesIn(home.path()), before);
}

// A round trip: the grid is saved under another name, overwritten with other rows, then filled
// again from that copy. The form's own table must keep its bytes throughout.
TEST_P(TableFileMenu, SaveAsThenOpenGivesTheSameRows)
{
    const FormCase& c = GetParam();
    TableEditorForm* f = openEditor();
    ASSERT_NE(f, nullptr);
    const QByteArray own = readFile(ownFile());
    // The own table fills rows 1 and 2. Leaving row 3 empty shows that saving closes the gap: grid
    // rows 1, 2 and 4 become rows 1, 2 and 3 of the copy.
    setRow(f, 4, c.row);   // after an empty row 3
    QStringList grid;
    for (int r : {1, 2, 4})
        grid << rowOf(f, r).join("|");

    // A name typed without an extension gets the form's. A folder of the user's there that has
    // the form of a temporary stays, however old.
    ASSERT_TRUE(writeFile(home.file(".vokt-tmp-mydata/keep.txt"), "mine"));
    ASSERT_TRUE(testsupport::makeOld(home.file(".vokt-tmp-mydata")));
    dialogAnswer = home.file("copy");
    f->mniFile(2)->trigger();
    EXPECT_TRUE(boxes.shown.empty()) << lastBox().toStdString();
    EXPECT_EQ(readFile(home.file(".vokt-tmp-mydata/keep.txt")), "mine");
    const QString copy = home.file(QStringLiteral("copy.") + c.ext);
    // The table's own writer: the same bytes as 登録 gives, the filled rows without a gap.
    EXPECT_EQ(readFile(copy), own + sjis(c.line));
    EXPECT_EQ(readFile(ownFile()), own);
    // Saving a copy does not touch the changed flag, where 0 means unchanged and -1 changed.
    EXPECT_EQ(f->GridChanged, 0);

    // Into a grid of other rows: the file's rows, every other row emptied, marked changed.
    setRow(f, 1, c.row);
    // Row 7 lies past the three rows of the copy, so it shows that opening also clears rows the
    // file does not reach.
    setRow(f, 7, c.row);
    dialogAnswer = copy;
    f->mniFile(1)->trigger();
    EXPECT_TRUE(boxes.shown.empty()) << lastBox().toStdString();
    EXPECT_EQ(QStringList({rowOf(f, 1).join("|"), rowOf(f, 2).join("|"), rowOf(f, 3).join("|")}), grid);
    EXPECT_EQ(rowOf(f, 4).join(""), "");
    EXPECT_EQ(rowOf(f, 7).join(""), "");
    // The rows now come from another file and are not yet stored in the own table, so the grid
    // counts as changed.
    EXPECT_EQ(f->GridChanged, -1);
    EXPECT_EQ(f->Grid->Row(), 1);
    EXPECT_EQ(f->Grid->Col(), 1);
    EXPECT_EQ(f->InpBox->text(), rowOf(f, 1)[0]);
    EXPECT_EQ(readFile(ownFile()), own);   // 登録 alone writes the own table
}

// A menu command must first take over the text of an open cell edit; otherwise the copy or the
// printout would hold the cell's old value.
TEST_P(TableFileMenu, SaveAsAndPrintCountWhatIsBeingTypedInACell)
{
    QStringList log;
    registerStandIn(QStringLiteral("frmAna3"),
                    [&] { return new PreviewProbe(QString::fromLatin1(GetParam().form), &log); });
    TableEditorForm* f = openEditor();
    ASSERT_NE(f, nullptr);
    goTo(f, 1, 1);
    type("X");
    // Checks that the edit is still open, as the test would prove nothing if the text were already
    // in the grid.
    ASSERT_TRUE(f->isShown(f->InpBox));
    dialogAnswer = home.file("typed.TBL");
    f->mniFile(2)->trigger();
    EXPECT_TRUE(boxes.shown.empty()) << lastBox().toStdString();
    EXPECT_TRUE(readFile(home.file("typed.TBL")).startsWith("X,"));
    EXPECT_EQ(f->GridChanged, -1);

    type("Z");
    ASSERT_TRUE(f->isShown(f->InpBox));
    f->mniFile(3)->trigger();
    drain();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[1], "Z");
}

TEST_P(TableFileMenu, SaveAsAsksBeforeReplacingAFile)
{
    const FormCase& c = GetParam();
    TableEditorForm* f = openEditor();
    ASSERT_NE(f, nullptr);
    const QString target = home.file("there.TBL");
    writeFile(target, "old");

    dialogAnswer = target;
    // The answer is queued before the trigger because the question is asked and answered while the
    // command runs.
    boxes.answer(msgbox::IdNo);
    f->mniFile(2)->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, target + " は既に存在します。\r\n上書きしますか？");
    EXPECT_EQ(boxes.shown[0].buttons, msgbox::Buttons::YesNo);
    EXPECT_EQ(boxes.shown[0].defaultButton, 1);   // No
    EXPECT_EQ(readFile(target), "old");

    boxes.answer(msgbox::IdYes);
    f->mniFile(2)->trigger();
    // The list of boxes was not cleared, so 2 means one more question and no error.
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(readFile(target), readFile(ownFile()));

    // An invalid grid: the check's message after the file was chosen, nothing written, no
    // question.
    boxes.shown.clear();
    // Text in column 2 without a column 1 value makes the row invalid. The target exists, yet the
    // only box is the check's error, so the check runs before the replace question.
    setRow(f, 3, {"", c.row[1]});
    f->mniFile(2)->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Critical);
    EXPECT_EQ(f->Grid->Row(), 3);
    EXPECT_EQ(f->Grid->Col(), 1);
    EXPECT_EQ(readFile(target), readFile(ownFile()));
}

// Covers a folder that refuses new files and a folder that does not exist. Each must give one
// error box, leave no partial file and keep the editor open.
TEST_P(TableFileMenu, SaveAsWhereItCannotWriteReportsAndLeavesNothing)
{
    TableEditorForm* f = openEditor();
    ASSERT_NE(f, nullptr);
    const QString folder = home.file("locked");
    QDir().mkpath(folder);
    struct Case {
        QString path;
        bool lock;
    };
    for (const Case& c : {Case{folder + "/x.TBL", true}, Case{home.file("no folder/x.TBL"), false}}) {
        boxes.shown.clear();
        bool immutable = false, readOnly = false;
        if (c.lock) {
            // The immutable flag is tried first because permission bits do not stop root; they
            // serve as the fallback for other users only.
            immutable = lockfixture::setImmutable(folder, true);
            if (!immutable && ::geteuid() != 0)
                readOnly = QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            if (!immutable && !readOnly) {
                // Records the failure and goes on, so the missing folder case still runs.
                ADD_FAILURE() << "the folder cannot be made read-only here";
                continue;
            }
        }
        dialogAnswer = c.path;
        f->mniFile(2)->trigger();
        // The lock is lifted before the assertions, because a failing ASSERT leaves the test at
        // once and the folder would stay locked.
        if (immutable)
            lockfixture::setImmutable(folder, false);
        if (readOnly)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_EQ(boxes.shown.size(), 1u) << c.path.toStdString();
        EXPECT_TRUE(boxes.shown[0].text.startsWith(c.path + " を保存できませんでした。\r\n")) << lastBox().toStdString();
        EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Critical);
        EXPECT_TRUE(filesIn(folder).isEmpty());
        // Saving must not create the missing folder on the way.
        EXPECT_FALSE(QFileInfo::exists(home.file("no folder")));
        EXPECT_EQ(forms::find(GetParam().form), f);
    }
}

// Printing needs no save and asks nothing: the preview sees the unsaved row 1, and the changed
// flag is still set afterwards.
TEST_P(TableFileMenu, PrintHandsItsKindAndGridToThePreview)
{
    const FormCase& c = GetParam();
    QStringList log;
    registerStandIn(QStringLiteral("frmAna3"), [&] { return new PreviewProbe(QString::fromLatin1(c.form), &log); });
    TableEditorForm* f = openEditor();
    ASSERT_NE(f, nullptr);
    setRow(f, 1, c.row);   // unsaved: printed as the grid shows it
    f->GridChanged = -1;
    f->mniFile(3)->trigger();
    drain();
    // The log holds the kind, the new row 1 and the stored row 2; it ends there because row 3 is
    // empty.
    EXPECT_EQ(log, QStringList({QStringLiteral("PrintKind %1").arg(c.printKind), QString::fromUtf8(c.row[0]),
                                rowOf(f, 2)[0]}));
    EXPECT_EQ(forms::find("frmAna3"), nullptr);
    EXPECT_EQ(forms::find(c.form), f);
    EXPECT_EQ(f->GridChanged, -1);
    EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(TableEditors, TableFileMenu, ::testing::ValuesIn(Forms),
                         [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.form); });

// A suite of its own on the same fixture, which is why it needs its own instantiation below. It
// does not repeat the tests of TableFileMenu.
class TableCellKeys : public TableFileMenu {};

// ESC never becomes cell text and cancels an open edit; キャンセル then asks nothing.
TEST_P(TableCellKeys, EscCancelsAnEditAndNeverBecomesText)
{
    const QByteArray stored = readFile(ownFile());
    TableEditorForm* f = openEditor();
    ASSERT_NE(f, nullptr);
    // A combo column of 0 tells the helper that the form has none, as for frmInpDef2.
    gridkeys::expectEscCancelsEdits(f, GetParam().comboColumn);
    f->Command2->click();
    drain();
    // No box on closing shows that the cancelled edits did not count as a change.
    EXPECT_TRUE(boxes.shown.empty()) << lastBox().toStdString();
    EXPECT_EQ(forms::find(GetParam().form), nullptr);
    EXPECT_EQ(readFile(ownFile()), stored);
}

// A control character pasted into a cell is refused by 登録 at its cell, as a character CP932
// cannot hold is.
TEST_P(TableCellKeys, APastedControlCharacterIsRefusedAtItsCell)
{
    const QByteArray stored = readFile(ownFile());
    TableEditorForm* f = openEditor();
    ASSERT_NE(f, nullptr);
    // Row 3 is the first empty row below the stored ones, so the refused cell is the only new
    // text.
    goTo(f, 3, 1);
    clip.setText(QString::fromUtf8("K\x1b"));
    testsupport::pressKey(Qt::Key_V, Qt::ControlModifier);
    // The paste itself lets the ESC character into the cell; the refusal comes only when the table
    // is stored.
    ASSERT_EQ(f->Grid->TextMatrix(3, 1), QString::fromUtf8("K\x1b"));
    f->Command1->click();
    drain();
    // The message begins with the name of column 1, which differs between the three forms.
    const std::string message = std::string(GetParam().keyColumn) + "に使用できない文字が含まれています。";
    expectStoreRefused(f, 3, 1, message.c_str(), ownFile(), stored);
}

INSTANTIATE_TEST_SUITE_P(TableEditors, TableCellKeys, ::testing::ValuesIn(Forms),
                         [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.form); });

}  // namespace
