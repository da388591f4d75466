#include "frm_inp_def3.h"

#include "app_state.h"
#include "form_helpers.h"
#include "grid_edit.h"
#include "message_box.h"
#include "stock_type_table.h"
#include "twips.h"

namespace {

// The project's remnant file, or the chosen one.
void accessRemnants(int16_t mode, CommaTable& table, const std::optional<QString>& path, QString* error)
{
    std::optional<QString> file = path;
    if (!file) {
        const std::optional<QString> folder = remnants::projectFolder();
        if (!folder) {
            *error = remnants::NoProjectText;
            return;
        }
        file = *folder + QString::fromLatin1(RemnantTable::FileName);
    }
    ReadWriteRemnants(mode, table, file, error);
}

}  // namespace

TableEditorSpec frmInpDef3::remnantSpec()
{
    TableEditorSpec s;
    s.caption = QStringLiteral("残材の登録");
    s.fileLabel = QStringLiteral("残材登録ファイル（Zanzaiv3.DAT）");
    s.fields = RemnantTable::FieldCount;
    s.read = [](CommaTable& table, const std::optional<QString>& path, QString* error) {
        accessRemnants(0, table, path, error);
    };
    s.write = [](CommaTable& table, const std::optional<QString>& path, QString* error) {
        accessRemnants(1, table, path, error);
    };
    // A registration file that cannot be read must not be replaced by an empty grid.
    s.leaveWhenUnreadable = true;
    // The grade's sample is sixteen characters, the last two blanks; Y is measured like X.
    const QString code = QStringLiteral("SPHC FB-6X1219  ");
    s.columns = {
        {QStringLiteral("NO"), 7, QStringLiteral("999"), 1.5},
        {QStringLiteral("　　登録コード"), 1, code, 1.2},
        {QStringLiteral("  　材質名"), 1, code, 1.2},
        {QStringLiteral("  断面サイズ"), 1, QStringLiteral("  断面サイズ"), 1.2},
        {QStringLiteral("Ｘ寸法 (mm)  "), 7, QStringLiteral("Ｘ寸法　 (mm)"), 1.5},
        {QStringLiteral("Ｙ寸法 (mm)  "), 7, QStringLiteral("Ｘ寸法　 (mm)"), 1.5},
        {QStringLiteral("枚数（本数）  "), 7, QStringLiteral("枚数（本数）"), 1.5},
    };
    s.saveAsCaption = QStringLiteral("別名保存(&A)");
    s.layout = tablelayout::remnantsSpec();
    s.openTitle = QStringLiteral("残材登録ファイルを指定してください");
    s.dialogFileName = QString::fromLatin1(RemnantTable::FileName);
    s.defaultExt = QStringLiteral("DAT");
    s.filter = QStringLiteral("残材登録ﾌｧｲﾙ(Zanzaiv3.DAT)|*.DAT;*.dat|全てのﾌｧｲﾙ(*.*)|*.*");
    s.dialogFolder = [] { return remnants::projectFolder().value_or(appState().DataPath); };
    s.printKind = 12;
    return s;
}

frmInpDef3::frmInpDef3() : TableEditorForm(QStringLiteral("frmInpDef3"), true, remnantSpec())
{
    setEditConfig(remnants::editConfig());

    Label1 = new QLabel(QStringLiteral("※棒取りの場合の寸法は、X寸法(mm)のみ入力してください。"), client());
    QFont note(QStringLiteral("ＭＳ ゴシック"));
    note.setPointSizeF(11.25);
    Label1->setFont(note);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(palette);
    Label1->adjustSize();
    // A label lies beneath the buttons: in a narrow window the note reaches under 登録 and
    // キャンセル, which must still be seen and clicked.
    Label1->lower();

    // Rows are as high as the text box as designed.
    twips::resize(InpBox, 1215, 315);

    TableWindow window;
    window.leftControl = Label1;
    setWindowControls(window);

    gridedit::setTabIndex(Command1, 0);
    gridedit::setTabIndex(Command2, 1);
    gridedit::setTabIndex(Grid, 2);
    gridedit::setTabIndex(InputCombo, 3);
    gridedit::setTabIndex(InpBox, 4);
    gridedit::applyTabOrder(this);
}

void frmInpDef3::Form_Load()
{
    TableEditorForm::Form_Load();
    ReadWriteStockTypes(0, StockTypes, std::nullopt, &m_stockTypesError);
    Choices = remnants::stockChoices(StockTypes);
}

void frmInpDef3::Form_Activate()
{
    if (Tag != QStringLiteral("Init"))
        return;
    if (!remnants::projectFolder()) {
        Tag.clear();
        msgbox::show(msgbox::kProgramTitle, remnants::NoProjectText, msgbox::Buttons::Ok, msgbox::Icon::Critical);
        leave();
        return;
    }
    // Without the stock types no grade can be chosen, and 登録 refuses every coded row.
    if (!m_stockTypesError.isEmpty())
        msgbox::show(msgbox::kProgramTitle, tableedit::readFailedText(stocktypes::FileLabel, m_stockTypesError),
                     msgbox::Buttons::Ok, msgbox::Icon::Critical);
    TableEditorForm::Form_Activate();
}

void frmInpDef3::leave()
{
    openForm(QStringLiteral("frmMenu"));
    unload();
}

void frmInpDef3::FillCombo(int col, int row)
{
    if (col == remnants::GradeColumn)
        fillComboWith(Choices.GradeList);
    else
        fillComboWith(remnants::sectionChoices(Choices, Grid->TextMatrix(row, remnants::GradeColumn)));
}

std::optional<tableedit::CellFailure> frmInpDef3::findFailure() const
{
    return remnants::checkTable(gridCells(), dataRows(), Choices);
}
