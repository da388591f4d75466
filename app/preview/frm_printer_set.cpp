#include "frm_printer_set.h"

#include <QPainter>
#include <QPainterPath>

#include "app_state.h"
#include "drawing_primitives.h"
#include "frm_icon.h"
#include "print_output.h"
#include "start_up.h"
#include "twips.h"

frmPrinterSet::frmPrinterSet() : Form(QStringLiteral("frmPrinterSet"))
{
    setWindowTitle(QStringLiteral("プリンタ設定"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    Frame1 = new QGroupBox(QStringLiteral("プリンタ"), client());
    twips::setGeometry(Frame1, 120, 120, 5535, 735);
    Label1 = new QLabel(QStringLiteral("プリンタ名"), Frame1);
    twips::setGeometry(Label1, 240, 240, 900, 300);   // the list's line: a 180-twip label clips the text
    Combo1 = new QComboBox(Frame1);
    twips::setGeometry(Combo1, 1200, 240, 4215, 300);

    Frame2 = new QGroupBox(QStringLiteral("用紙"), client());
    twips::setGeometry(Frame2, 120, 960, 3015, 975);
    Label2 = new QLabel(QStringLiteral("サイズ"), Frame2);
    twips::setGeometry(Label2, 120, 360, 660, 300);
    Combo2 = new QComboBox(Frame2);
    twips::setGeometry(Combo2, 840, 360, 2055, 300);

    Frame3 = new QGroupBox(QStringLiteral("印刷の向き"), client());
    twips::setGeometry(Frame3, 3240, 960, 2415, 975);
    Picture1 = new QLabel(Frame3);
    Picture1->setAlignment(Qt::AlignCenter);
    twips::setGeometry(Picture1, 240, 240, 735, 615);
    const char* captions[] = {"縦", "横"};
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(captions[i]), Frame3);
        twips::setGeometry(option, 1440, i == 0 ? 240 : 600, 735, 255);
        Option1.add(i, option);
    }

    OK = new QPushButton(QStringLiteral("OK"), client());
    twips::setGeometry(OK, 3360, 2040, 990, 375);
    CANCEL = new QPushButton(QStringLiteral("キャンセル"), client());
    twips::setGeometry(CANCEL, 4440, 2040, 1230, 375);
    for (QPushButton* b : {OK, CANCEL})
        b->setAutoDefault(false);
    setDefaultButton(OK);
    setCancelButton(CANCEL);

    setTabOrder(Combo1, Combo2);
    setTabOrder(Combo2, Option1(0));
    setTabOrder(Option1(0), Option1(1));
    setTabOrder(Option1(1), CANCEL);
    setTabOrder(CANCEL, OK);

    // User picks only: the picks the code makes call the handlers itself.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    Option1.connectEach(&QRadioButton::clicked, this, [this](int index) { Option1_Click(index); });
    connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(CANCEL, &QPushButton::clicked, this, [this] { CANCEL_Click(); });

    resize(twips::toPixelsX(5760, this), twips::toPixelsY(2505, this));
    setFixedSize(size());
}

int16_t frmPrinterSet::SetPaperSize(PrintDocument& component, int16_t code)
{
    if (code == PrintDocument::PaperUser) {
        // A user size of 594 × 840 mm (not 841).
        component.setPaperWidth(MmToTwips(594));
        component.setPaperHeight(MmToTwips(840));
    } else {
        component.setPaperSize(code);
    }
    return int16_t(component.Error());
}

void frmPrinterSet::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    ApplicationState& s = appState();

    const int orientation = s.PrnLandscape != 0 ? 1 : 0;
    Option1(orientation)->setChecked(true);
    showPicture(orientation + 1);

    // The installed printers, then the PDF file; the stored printer, else the default one, else
    // the PDF file (no printer installed, or neither is installed any more). While the print
    // system cannot be asked (its server is down or does not answer) the stored printer stays
    // listed and picked: it may well be back, and only the user's own pick replaces it. The
    // print system is asked once for all of it, the paper sizes of the pick included; the
    // start's question for the default printer, when still open, is that once.
    const printoutput::PrinterQueryScope oneAnswer;
    takeDefaultPrinter();
    const std::optional<QStringList> printers = printoutput::queryPrinters();
    Combo1->clear();
    Combo1->addItems(printers.value_or(QStringList()));
    if (!printers && printoutput::isPrinterName(s.PrnDeviceName))
        Combo1->addItem(s.PrnDeviceName);
    Combo1->addItem(printoutput::pdfDeviceName());
    int pick = Combo1->findText(s.PrnDeviceName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (pick < 0) {
        const QString fallback = printoutput::defaultPrinterName();
        if (!fallback.isEmpty())
            pick = Combo1->findText(fallback, Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    if (pick < 0)
        pick = Combo1->count() - 1;
    Combo1->setCurrentIndex(pick);
    Combo1_Click();

    centerForm();
}

void frmPrinterSet::Combo1_Click()
{
    const printoutput::PrinterQueryScope oneAnswer;   // the probe asks for each size
    if (Combo1->currentIndex() >= 0) {
        appState().PrnDeviceName = Combo1->currentText();
        FillPaperSizes();
    }
    updateOk();
}

void frmPrinterSet::FillPaperSizes()
{
    ApplicationState& s = appState();
    vsPrinter1.setDevice(s.PrnDeviceName);
    Combo2->clear();
    const int16_t remembered = s.PrnPaperSize;
    struct Paper { const char* name; int16_t code; };
    for (const Paper& paper : {Paper{"A4", PrintDocument::PaperA4}, Paper{"A3", PrintDocument::PaperA3}}) {
        s.PrnPaperSize = paper.code;
        if (SetPaperSize(vsPrinter1, paper.code) == 0)
            Combo2->addItem(QString::fromLatin1(paper.name), int(paper.code));
    }
    // The first size taken, then the stored one when the printer takes it; each pick stores.
    if (Combo2->count() > 0) {
        Combo2->setCurrentIndex(0);
        Combo2_Click();
    }
    const int stored = Combo2->findData(int(remembered));
    if (stored >= 0) {
        Combo2->setCurrentIndex(stored);
        Combo2_Click();
    }
    updateOk();
}

void frmPrinterSet::Combo2_Click()
{
    if (Combo2->currentIndex() >= 0)
        appState().PrnPaperSize = int16_t(Combo2->currentData().toInt());
    updateOk();
}

void frmPrinterSet::Option1_Click(int Index)
{
    showPicture(Index == 0 ? 1 : 2);
}

void frmPrinterSet::OK_Click()
{
    if (Combo1->currentIndex() < 0 || Combo2->currentIndex() < 0)
        return;
    ApplicationState& s = appState();
    s.PrnDeviceName = Combo1->currentText();
    s.PrnPaperSize = int16_t(Combo2->currentData().toInt());
    s.PrnLandscape = Option1(0)->isChecked() ? 0 : 1;
    if (forms::Form* preview = forms::find(QStringLiteral("frmAna3")))
        preview->Tag = QStringLiteral("x");
    unload();
}

void frmPrinterSet::CANCEL_Click()
{
    unload();
}

void frmPrinterSet::updateOk()
{
    OK->setEnabled(Combo1->currentIndex() >= 0 && Combo2->currentIndex() >= 0);
}

void frmPrinterSet::showPicture(int image)
{
    Picture1->setPixmap(orientationPicture(image, Picture1->size()));
}

QPixmap frmPrinterSet::orientationPicture(int image, const QSize& size)
{
    const qreal dpr = 2;
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);

    // A sheet in the proportions of A4 with a turned-down corner and a large "A" standing the
    // way the printout will, upright on the sheet in both orientations.
    const bool landscape = image == 2;
    const qreal margin = 2;
    const qreal availW = size.width() - 2 * margin;
    const qreal availH = size.height() - 2 * margin;
    const qreal ratio = landscape ? 297.0 / 210.0 : 210.0 / 297.0;   // width / height
    qreal w = availW, h = availW / ratio;
    if (h > availH) {
        h = availH;
        w = availH * ratio;
    }
    const QRectF sheet((size.width() - w) / 2, (size.height() - h) / 2, w, h);
    const qreal fold = std::min(w, h) * 0.22;

    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - fold, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + fold);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(outline);
    QPainterPath corner;
    corner.moveTo(sheet.right() - fold, sheet.top());
    corner.lineTo(sheet.right() - fold, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawPath(corner);

    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(int(std::min(w, h) * 0.62));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x00, 0x00, 0x80));
    p.drawText(sheet, Qt::AlignCenter, QStringLiteral("A"));
    return pixmap;
}

void registerPrinterSetForm()
{
    forms::registerForm(QStringLiteral("frmPrinterSet"), [] { return new frmPrinterSet; });
}
