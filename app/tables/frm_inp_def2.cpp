/*
 * Sets up the table editor for standard plate sizes and adds a button that starts the table afresh
 * from the stock types. The base class gets a description with read and write callbacks and works
 * the file and the grid through it. The button takes the material names from the stored stock
 * types and shows them as new rows without sizes.
 */
#include "frm_inp_def2.h"

#include "app_state.h"
#include "grid_edit.h"
#include "message_box.h"
#include "plate_size_table.h"
#include "stock_type_table.h"
#include "twips.h"

TableEditorSpec frmInpDef2::plateSizeSpec()
{
    TableEditorSpec s;
    s.caption = QStringLiteral("定板サイズ定義");
    s.fileLabel = QStringLiteral("定板サイズ定義（DEF2.TBL）");
    s.fields = StockSizeTable::FieldCount;
    // The two callbacks differ in the mode, 0 to read and 1 to write; both report failure through
    // the error text.
    s.read = [](CommaTable& table, const std::optional<QString>& path, QString* error) {
        ReadWriteStockSizes(0, table, path, error);
    };
    s.write = [](CommaTable& table, const std::optional<QString>& path, QString* error) {
        ReadWriteStockSizes(1, table, path, error);
    };
    // Y is measured like X.
    s.columns = {
        {QStringLiteral("NO"), 7, QStringLiteral("999"), 1.5},
        {QStringLiteral("  材料名"), 1, QStringLiteral("ＳＵＳ平板"), 1.5},
        {QStringLiteral("Ｘ寸法 (mm)  "), 7, QStringLiteral("Ｘ寸法　 (mm)"), 1.5},
        {QStringLiteral("Ｙ寸法 (mm)  "), 7, QStringLiteral("Ｘ寸法　 (mm)"), 1.5},
    };
    s.layout = tablelayout::plateSizesSpec();
    s.openTitle = QStringLiteral("定板サイズ定義ファイルを指定してください");
    s.dialogFileName = QString::fromLatin1(StockSizeTable::FileName);
    s.defaultExt = QStringLiteral("TBL");
    s.filter = QStringLiteral("定板サイズ定義ﾌｧｲﾙ(DEF2.TBL)|*.TBL;*.tbl|全てのﾌｧｲﾙ(*.*)|*.*");
    s.dialogFolder = [] { return appState().TableFolder; };
    s.printKind = 11;
    return s;
}

frmInpDef2::frmInpDef2() : TableEditorForm(QStringLiteral("frmInpDef2"), false, plateSizeSpec())
{
    setEditConfig(platesizes::editConfig());

    Command3 = new QPushButton(QStringLiteral("初期値"), client());
    Command3->setAutoDefault(false);
    twips::resize(Command3, 1215, 495);
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    // Rows are as high as the text box as designed.
    twips::resize(InpBox, 1215, 315);

    TableWindow window;
    // This editor has no group labels, picture or progress panel, so the other members of the
    // description keep their defaults.
    window.leftControl = Command3;
    setWindowControls(window);

    gridedit::setTabIndex(Command1, 0);
    gridedit::setTabIndex(Command2, 1);
    gridedit::setTabIndex(Command3, 2);
    gridedit::setTabIndex(Grid, 3);
    gridedit::setTabIndex(InpBox, 4);
    gridedit::applyTabOrder(this);
}

std::optional<tableedit::CellFailure> frmInpDef2::findFailure() const
{
    return platesizes::checkTable(gridCells(), dataRows());
}

// Each step that can stop the fill comes before showTable, so a refusal or a failed read leaves
// both the rows and GridChanged as they were.
void frmInpDef2::Command3_Click()
{
    if (isBusy())
        return;
    if (msgbox::show(msgbox::kProgramTitle, platesizes::FillQuestionText, msgbox::Buttons::OkCancel,
                     msgbox::Icon::Warning) != msgbox::IdOk)
        return;

    // No path is given, so the names come from the stock-type table as stored; this form does not
    // ask for a file.
    CommaTable stockTypes(StockTypeTable::FieldCount);
    QString error;
    ReadWriteStockTypes(0, stockTypes, std::nullopt, &error);
    // The error text is the sole sign of failure, which is why it must start out empty.
    if (!error.isEmpty()) {
        // The grid stays as it was.
        msgbox::show(msgbox::kProgramTitle, tableedit::readFailedText(stocktypes::FileLabel, error),
                     msgbox::Buttons::Ok, msgbox::Icon::Critical);
        return;
    }
    CommaTable table(StockSizeTable::FieldCount);
    // One row is added per distinct name: three stock types, two of them with the same material
    // name, give two rows. Just the name is filled in.
    for (const QString& name : platesizes::distinctMaterialNames(stockTypes))
        table(StockSizeTable::MaterialName, table.addRow()) = name;
    showTable(table);
    // The filled rows are not in the file yet, so the grid is marked as changed once they are
    // shown.
    GridChanged = -1;
}
