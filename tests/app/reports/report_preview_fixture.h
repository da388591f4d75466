#pragma once
// The preview around a result report: the model of ReportFixture with the GUI fixture's
// services (gui_fixture.h) and frmAna3 registered, the cutting conditions the preview reads
// (the model's stock kind, a stock trim of 5 mm) and a cut list of one piece. Each report's test
// hands over its stock kind, its piece and its model kind.

#include "form.h"
#include "frm_ana3.h"
#include "gui_fixture.h"
#include "message_box.h"
#include "report_fixture.h"

namespace reportfixture {

class ReportPreviewFixture : public ReportFixture, public testsupport::GuiServices {
protected:
    ReportPreviewFixture(const char* stockKind, const CutPieceRecord& piece, int16_t modelKind)
        : m_stockKind(QString::fromUtf8(stockKind)), m_piece(piece), m_modelKind(modelKind)
    {
    }

    void SetUp() override
    {
        ReportFixture::SetUp();
        installServices();
        registerPreviewForms();
        testForms << QStringLiteral("frmAna3");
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
        unloadForms(5);
        removeServices();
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

private:
    QString m_stockKind;
    CutPieceRecord m_piece;
    int16_t m_modelKind = 0;
};

}  // namespace reportfixture
