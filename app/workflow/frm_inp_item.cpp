/*
 * Lets the user edit six item names held in the table file that ReadWriteItemNames reads and
 * writes. The boxes are filled on the first activation after loading, not in the constructor
 * alone, and from then on the boxes themselves hold the working values. m_changed records whether
 * they may differ from what was first shown, and the cancel button asks about saving only when it
 * is -1. Storing and saving under another name both pass through namesRefused before anything is
 * written. Name lists use indexes 1 to 6, so slot 0 stays unused here.
 */
#include "frm_inp_item.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QMenuBar>
#include <QTimer>

#include "app_state.h"
#include "atomic_file.h"
#include "file_dialogs.h"
#include "form_helpers.h"
#include "frm_icon.h"
#include "item_names_file.h"
#include "message_box.h"
#include "text_lines.h"
#include "trim_text.h"
#include "twips.h"

namespace {

// Indexed like Label1, so entry i captions box i. The full-width colon at the end is stripped
// again when namesRefused quotes a caption in a message.
const char* const Captions[] = {"会社名：",
                                 "項目１（作業名）：",
                                 "項目２（受注先）：",
                                 "項目３（作業番号）：",
                                 "項目４（注文番号）：",
                                 "項目５（手配番号）：",
                                 "項目６（作成者）："};
const char* const FileFilter = "項目名ﾌｧｲﾙ(PARAM1.TBL)|*.TBL;*.tbl|全てのﾌｧｲﾙ(*.*)|*";
const char* const SaveQuestion = "データは変更されています。保存しますか。";
const char* const OverwriteQuestion = "%1 は既に存在します。\r\n上書きしますか？";
const char* const WriteFailedText = "項目名ファイルを書き込めませんでした。";
const char* const ReadFailedText = "項目名ファイルを読み込めませんでした。";

void reportFailure(const char* what, const QString& why)
{
    msgbox::show(msgbox::kProgramTitle, QString::fromUtf8(what) + "\r\n" + why, msgbox::Buttons::Ok,
                 msgbox::Icon::Critical);
}

// Shared by loading and saving. It demands an existing file, which saveNamesAs has to switch off
// for a new name.
filedialogs::Request namesDialog(const char* title, QWidget* owner)
{
    filedialogs::Request r;
    r.title = QString::fromUtf8(title);
    r.filter = QString::fromUtf8(FileFilter);
    r.defaultExt = QStringLiteral("TBL");
    r.fileMustExist = true;
    r.owner = owner;
    return r;
}

}  // namespace

frmInpItem::frmInpItem() : Form(QStringLiteral("frmInpItem"))
{
    setWindowTitle(QStringLiteral("項目設定"));
    setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 9));
    KeyPreview = true;

    mnuFile = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    mniFile.add(1, mnuFile->addAction(QStringLiteral("項目名ファイル読み込み(&O)")));
    mniFile.add(2, mnuFile->addAction(QStringLiteral("別名で保存(&A)")));
    mniFile.connectEach(&QAction::triggered, this, [this](int i) { mniFile_Click(i); });

    Frame1 = new QGroupBox(QStringLiteral("項目名の設定"), client());
    twips::setGeometry(Frame1, 240, 120, 6855, 3120);
    const std::vector<QString> defaults = itemnamesfile::builtInNames();
    // Rows are 450 twips apart: box 3 starts at 300 + 2 * 450 = 1200, and box 6 ends at 2550 + 330
    // = 2880, still inside the frame's height of 3120. The default list must reach index 6.
    for (int i = 1; i <= 6; ++i) {
        auto* label = new QLabel(QString::fromUtf8(Captions[i]), Frame1);
        twips::setGeometry(label, 240, 330 + (i - 1) * 450, 2600, 300);
        Label1.add(i, label);
        auto* box = new QLineEdit(defaults[size_t(i)], Frame1);
        twips::setGeometry(box, 2900, 300 + (i - 1) * 450, 3600, 330);
        Text1.add(i, box);
    }
    auto* company = new QLabel(QString::fromUtf8(Captions[0]), Frame1);
    company->hide();
    Label1.add(0, company);

    Command3 = new QPushButton(QStringLiteral("初期値"), client());
    Command1 = new QPushButton(QStringLiteral("登録"), client());
    Command2 = new QPushButton(QStringLiteral("キャンセル"), client());
    twips::setGeometry(Command3, 240, 3360, 1335, 495);
    twips::setGeometry(Command1, 4320, 3360, 1335, 495);
    twips::setGeometry(Command2, 5760, 3360, 1335, 495);
    for (QPushButton* b : {Command1, Command2, Command3})
        b->setAutoDefault(false);
    for (int i = 1; i < 6; ++i)
        QWidget::setTabOrder(Text1(i), Text1(i + 1));
    QWidget::setTabOrder(Text1(6), Command1);
    QWidget::setTabOrder(Command1, Command2);
    QWidget::setTabOrder(Command2, Command3);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    // Any edit of a name counts, typed, pasted or deleted; only an edit does, so a key that
    // changes no text (ESC, Tab, Backspace at the start) marks nothing.
    Text1.connectEach(&QLineEdit::textEdited, this, [this](int) { m_changed = -1; });
    resize(twips::toPixelsX(7335, this), twips::toPixelsY(4200, this));
}

void frmInpItem::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    setWindowTitle(AdjustCaption(windowTitle()));
    centerForm();
    setHeightTwips(twips::top(Command1) + twips::height(Command1) + 250 + nonClientHeightTwips());
    // Tells the next Form_Activate to fill the boxes.
    Tag = QStringLiteral("Init");
}

void frmInpItem::Form_Activate()
{
    // Later activations, such as the return from a message box, must not read the table again, or
    // they would overwrite what the user has typed.
    if (Tag != QStringLiteral("Init"))
        return;
    std::vector<QString> names;
    ReadWriteItemNames(0, names);
    showNames(names);
    m_changed = 0;
    Tag.clear();
}

void frmInpItem::showNames(const std::vector<QString>& names)
{
    // A list shorter than seven entries leaves the remaining boxes empty instead of reading past
    // its end.
    for (int i = 1; i <= 6; ++i)
        Text1(i)->setText(size_t(i) < names.size() ? names[size_t(i)] : QString());
}

bool frmInpItem::namesRefused()
{
    // Stops at the first refused name, so one message appears at a time and the focus stays on
    // that box.
    for (int i = 1; i <= 6; ++i) {
        QString what = Label1(i)->text();
        what.remove(QStringLiteral("："));
        if (refuseUnheldText(Text1(i), what, msgbox::kProgramTitle))
            return true;
    }
    return false;
}

void frmInpItem::Command1_Click()
{
    if (namesRefused())
        return;
    // Seven entries, because the names sit at 1 to 6; entry 0 is passed on empty.
    std::vector<QString> names(7);
    for (int i = 1; i <= 6; ++i)
        names[size_t(i)] = Text1(i)->text();
    QString why;
    ReadWriteItemNames(1, names, &why);
    // An empty reason means success. After a failed write the form stays open with the entries
    // intact.
    if (!why.isEmpty()) {
        reportFailure(WriteFailedText, why);
        return;
    }
    unload();
}

void frmInpItem::Command2_Click()
{
    if (m_changed == -1) {
        const int32_t answer = msgbox::show(msgbox::kProgramTitle, QString::fromUtf8(SaveQuestion),
                                            msgbox::Buttons::YesNo, msgbox::Icon::Warning);
        if (answer == msgbox::IdYes) {
            // Command1_Click closes the form itself on success. Returning here keeps it open when
            // a name is refused or the write fails, so the edits are not lost.
            Command1_Click();
            return;
        }
    }
    unload();
}

void frmInpItem::Command3_Click()
{
    std::vector<QString> names;
    ReadWriteItemNames(-1, names);
    showNames(names);
    // setText does not emit textEdited, so a change made by the program has to be flagged by hand.
    m_changed = -1;
}

void frmInpItem::mniFile_Click(int Index)
{
    if (Index == 1)
        loadNamesFile();
    else if (Index == 2)
        saveNamesAs();
}

void frmInpItem::loadNamesFile()
{
    const std::optional<QString> chosen =
        filedialogs::getOpenFileName(namesDialog("項目名ファイルを指定してください", this));
    if (!chosen)
        return;
    // The chosen file replaces PARAM1.TBL at once. It is read whole before the table is
    // replaced through a temporary file, so choosing PARAM1.TBL itself keeps it intact.
    const QString from = NoSpc(*chosen);
    QByteArray bytes;
    QString why;
    if (!QFileInfo(from).isFile() || !atomicfile::read(from, bytes)) {
        reportFailure(ReadFailedText, from);
    } else if (!atomicfile::write(appState().TableFolder + QString::fromLatin1(itemnamesfile::FileName), bytes,
                                  &why)) {
        reportFailure(WriteFailedText, why);
    }
    std::vector<QString> names;
    // Read back after a failure too, so the boxes show what the table holds now; unsaved edits in
    // them are replaced either way.
    ReadWriteItemNames(0, names);
    showNames(names);
    m_changed = -1;
}

void frmInpItem::saveNamesAs()
{
    filedialogs::Request request = namesDialog("別名で保存", this);
    request.fileMustExist = false;
    request.overwritePrompt = false;  // asked below, the same way for every dialog
    // Checked before the dialog, so the user is not asked for a file name that could not be used
    // yet.
    if (namesRefused())
        return;
    const std::optional<QString> chosen = filedialogs::getSaveFileName(request);
    if (!chosen)
        return;
    const QString path = NoSpc(*chosen);
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path)) {
        const int32_t answer = msgbox::show(msgbox::kProgramTitle, QString::fromUtf8(OverwriteQuestion).arg(path),
                                            msgbox::Buttons::YesNo, msgbox::Icon::Warning, 1);
        // Any answer but yes, including closing the box, leaves the existing file alone.
        if (answer != msgbox::IdYes)
            return;
    }
    TextLineWriter w;
    // Writes one line per name in item order, each with its label, 項目1 to 項目6. m_changed is left
    // as it is: a copy under another name does not store the names in the table, so cancelling
    // still asks.
    for (int i = 1; i <= 6; ++i)
        w.quotedLine(NoSpc(Text1(i)->text()), QStringLiteral("項目%1").arg(i));
    QString why;
    if (!w.commit(path, &why))
        reportFailure(WriteFailedText, why);
}

void frmInpItem::Text1_GotFocus(int Index)
{
    QLineEdit* box = Text1(Index);
    box->selectAll();
    // Selects again once the pending events are done, because the mouse press that gave the focus
    // would otherwise place the cursor and clear the first selection. With the box as context, the
    // call is dropped if the box is destroyed first.
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
}

bool frmInpItem::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && isLoaded()) {
        const int i = Text1.indexOf(watched);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus coming back from a popup, such as the box's context menu, must keep the user's
        // partial selection. An index below 0 means the watched object is not one of the name
        // boxes.
        if (i >= 0 && reason != Qt::PopupFocusReason)
            Text1_GotFocus(i);
    }
    return Form::eventFilter(watched, event);
}

void frmInpItem::Form_KeyPress(int& keyAscii)
{
    const int i = Text1.indexOf(QApplication::focusWidget());
    if (i < 0)
        return;
    // Enter moves to the next box and is consumed; in box 6 it is consumed without moving. The
    // focus change passes through eventFilter, which selects the whole text of the new box.
    if (keyAscii == 13) {
        keyAscii = 0;
        if (i < 6)
            Text1(i + 1)->setFocus(Qt::TabFocusReason);
    }
}
