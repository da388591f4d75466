#pragma once
// The preview around a result report: the model of ReportFixture with frmAna3 registered,
// message boxes answered from a script, the cutting conditions the preview reads (the model's
// stock kind, a stock trim of 5 mm) and a cut list of one piece. Each report's test hands over
// its stock kind, its piece and its model kind.

#include "form.h"
#include "frm_ana3.h"
#include "message_box.h"
#include "report_fixture.h"

namespace reportfixture {

class ReportPreviewFixture : public ReportFixture {
protected:
    ReportPreviewFixture(const char* stockKind, const CutPieceRecord& piece, int16_t modelKind)
        : m_stockKind(QString::fromUtf8(stockKind)), m_piece(piece), m_modelKind(modelKind)
    {
    }

    void SetUp() override
    {
        ReportFixture::SetUp();
        msgbox::setService(&boxes);
        registerPreviewForms();
        CuttingConditions c;
        c.StockKind = m_stockKind;
        c.StockTrim = 5;
        c.Direction = "自由";
        ReadWriteCuttingConditions(1, c);
        writeCutList({m_piece});
        appState().PrnDeviceName.clear();
    }
    void TearDown() override
    {
        for (forms::Form* f : forms::loadedForms())
            f->unload();
        testsupport::drain(5);
        forms::unregisterForm(QStringLiteral("frmAna3"));
        msgbox::setService(nullptr);
        ReportFixture::TearDown();
    }
    // The preview of the model's result report (print kind 0).
    frmAna3* open()
    {
        appState().PrintKind = 0;
        appState().ModelKind = m_modelKind;
        EXPECT_TRUE(forms::show(QStringLiteral("frmAna3")));
        testsupport::drain(5);
        return static_cast<frmAna3*>(forms::find(QStringLiteral("frmAna3")));
    }

    msgbox::ScriptedMessageBoxes boxes;

private:
    QString m_stockKind;
    CutPieceRecord m_piece;
    int16_t m_modelKind = 0;
};

}  // namespace reportfixture
