/*
 * Sets up the table editor for stock types and adds an import that fills its grid from a CSV
 * member list. A static function describes the file, the columns and the dialogs to the base
 * class, which then drives loading, editing and storing through the callbacks in that description.
 * The constructor adds the extra controls and hands them over for layout. The import runs under
 * the base's busy state, and its entries pass through a CommaTable into the grid.
 */
#include "frm_inp_def1.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "app_state.h"
#include "event_pump.h"
#include "file_dialogs.h"
#include "form_core_observer.h"
#include "grid_edit.h"
#include "member_stock_types.h"
#include "message_box.h"
#include "picture_box.h"
#include "section_types_picture.h"
#include "stock_type_table.h"
#include "twips.h"

namespace {

// The picture box's width as designed; the layout widens it with the window.
const int kPictureWidth = 5535;

// The import's observer: the progress on the form's panel, and events let run without the
// user's input, which waits until the import is over.
class ImportObserver : public FormCoreObserver {
public:
    using FormCoreObserver::FormCoreObserver;
    void letEventsRun() override { events::doEventsWithoutInput(); }
};

}  // namespace

// Static because its result is an argument of the base constructor, which runs before this
// object's own members exist. The callbacks capture nothing, so they can be copied and called
// later without depending on a form.
TableEditorSpec frmInpDef1::stockTypeSpec()
{
    TableEditorSpec s;
    s.caption = QStringLiteral("定板種別定義");
    s.fileLabel = stocktypes::FileLabel;
    s.fields = StockTypeTable::FieldCount;
    // Mode 0 reads and mode 1, below, writes. The path goes on unchanged, also when it is absent,
    // and a failure comes back through the error text.
    s.read = [](CommaTable& table, const std::optional<QString>& path, QString* error) {
        ReadWriteStockTypes(0, table, path, error);
    };
    s.write = [](CommaTable& table, const std::optional<QString>& path, QString* error) {
        ReadWriteStockTypes(1, table, path, error);
    };
    // The grade's sample is sixteen characters, the last two blanks; b is measured like a.
    s.columns = {
        {QStringLiteral("NO"), 7, QStringLiteral("999"), 1.5},
        {QStringLiteral("材質名"), 1, QStringLiteral("SPHC FB-6X1219  "), 1.2},
        {QStringLiteral("材料名"), 1, QStringLiteral("ＳＵＳ平板"), 1.2},
        {QStringLiteral("タイプ"), 1, QStringLiteral("チャネル"), 1.2},
        {QStringLiteral("ａ（ｍｍ）"), 7, QStringLiteral("ａ（ｍｍ）"), 1.2},
        {QStringLiteral("ｂ（ｍｍ）"), 7, QStringLiteral("ａ（ｍｍ）"), 1.2},
        {QStringLiteral("(kg/m3)"), 7, QStringLiteral("単位重量"), 1.2},
    };
    s.rowsAsHighAsCombo = true;
    s.layout = tablelayout::stockTypesSpec();
    s.openTitle = QStringLiteral("定板種別定義ファイルを指定してください");
    s.dialogFileName = QString::fromLatin1(StockTypeTable::FileName);
    s.defaultExt = QStringLiteral("TBL");
    s.filter = QStringLiteral("定板種別定義ﾌｧｲﾙ(DEF1.TBL)|*.TBL;*.tbl|全てのﾌｧｲﾙ(*.*)|*.*");
    // A function rather than a stored path, so the folder is looked up at the time of the call and
    // not when the description is built.
    s.dialogFolder = [] { return appState().TableFolder; };
    s.printKind = 10;
    return s;
}

frmInpDef1::frmInpDef1() : TableEditorForm(QStringLiteral("frmInpDef1"), true, stockTypeSpec())
{
    setEditConfig(stocktypes::editConfig());

    Command3 = new QPushButton(QStringLiteral("CSVファイルより初期値作成"), client());
    Command3->setAutoDefault(false);
    twips::resize(Command3, 2895, 495);
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    const char* groups[] = {"材質", "断面", "単位重量"};
    // The indices 7 + i come out as 7, 8 and 9, the ones window.labels asks for further down; a
    // changed start value must be changed there too.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(groups[i]), client());
        label->setFrameShape(QFrame::Box);
        label->setAlignment(Qt::AlignCenter);
        twips::resize(label, 1000, 255);
        Label1.add(7 + i, label);
    }

    Picture1 = new QLabel(client());
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Sunken);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A label does not fill its background by itself; without this the white set in the palette
    // would not show around the picture.
    Picture1->setAutoFillBackground(true);
    QPalette palette = Picture1->palette();
    palette.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(palette);
    Picture1->setPixmap(QPixmap::fromImage(sectionpicture::sectionTypesPicture()));
    twips::resize(Picture1, kPictureWidth, 8000);

    StatusBar = new PictureBox(client());
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    twips::resize(StatusBar, 10000, 375);
    StatusBar->hide();

    // Rows are as high as the combo box in the form's font.
    InputCombo->adjustSize();

    TableWindow window;
    window.labels = {Label1(7), Label1(8), Label1(9)};
    window.leftControl = Command3;
    window.picture = Picture1;
    window.progress = StatusBar;
    // The window description holds plain pointers, so it is handed over after the controls it
    // names have been created.
    setWindowControls(window);

    gridedit::setTabIndex(Command1, 0);
    gridedit::setTabIndex(Command2, 1);
    gridedit::setTabIndex(Command3, 2);
    gridedit::setTabIndex(Grid, 3);
    gridedit::setTabIndex(InputCombo, 4);
    gridedit::setTabIndex(InpBox, 5);
    gridedit::applyTabOrder(this);
}

void frmInpDef1::Form_Load()
{
    TableEditorForm::Form_Load();
    // The option is read at each load, not in the constructor; with another value than 1 the
    // button exists but stays hidden.
    Command3->setVisible(appState().CsvModelOption == 1);
}

// Beside the grid's own width the sum adds 5535 + 250 + 500 = 6285 twips. With a grid of 9000 and
// an outer width 120 above the inner one, the result is 9000 + 6285 - 120 = 15165.
void frmInpDef1::sizeWindow()
{
    // The width leaves out the frame (as designed, minus the border, not plus); the minimum
    // size of the layout applies on top.
    setWidthTwips(Grid->Width() + kPictureWidth + 250 + 500 - (widthTwips() - scaleWidthTwips()));
    // The screen's pixels are turned into twips before 1000 is taken off: at 15 twips a pixel,
    // 1080 pixels give 16200 - 1000 = 15200. With no screen at all the height stays as it is.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        setHeightTwips(s->geometry().height() * twips::perPixelY(this) - 1000);
}

// Judges the cells as they stand in the grid, not the file's contents, over the rows that
// dataRows() counts.
std::optional<tableedit::CellFailure> frmInpDef1::findFailure() const
{
    return stocktypes::checkTable(gridCells(), dataRows());
}

void frmInpDef1::Command3_Click()
{
    // Events keep running during an import, so a click that arrives while the form is busy is
    // dropped here instead of starting a second one.
    if (isBusy())
        return;
    if (msgbox::show(msgbox::kProgramTitle, memberstock::QuestionText, msgbox::Buttons::OkCancel,
                     msgbox::Icon::Warning) != msgbox::IdOk)
        return;
    GridChanged = -1;

    filedialogs::Request request;
    request.title = memberstock::DialogTitle;
    request.filter = memberstock::DialogFilter;
    request.defaultExt = QStringLiteral("CSV");
    request.fileMustExist = true;
    request.owner = this;
    const std::optional<QString> path = filedialogs::getOpenFileName(request);
    if (!path)
        return;

    // Declared outside the lambda so that the result outlives it. The lambda captures by reference
    // and the result is tested right after, so runBusy has to finish the work before it returns.
    std::optional<std::vector<memberstock::Entry>> entries;
    runBusy([&] {
        ImportObserver observer(StatusBar);
        entries = memberstock::StockTypesFromMemberList(observer, *path);
    });
    // No value means the import has already told the user why, so no second message is shown and
    // the grid keeps its rows.
    if (!entries)
        return;
    // Starts from an empty table, so the old rows are replaced, not added to. Thickness goes to A
    // and width to B: a plate 6 thick and 1219 wide arrives with A = 6 and B blank, because the
    // import clears a plate's width. The unit weight is not set here.
    CommaTable table(StockTypeTable::FieldCount);
    for (const memberstock::Entry& e : *entries) {
        const int row = table.addRow();
        table(StockTypeTable::Grade, row) = e.grade;
        table(StockTypeTable::MaterialName, row) = e.materialName;
        table(StockTypeTable::StockShapeType, row) = e.type;
        table(StockTypeTable::A, row) = e.thickness;
        table(StockTypeTable::B, row) = e.width;
    }
    showTable(table);
}
