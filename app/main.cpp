// VOKT: the cutting planner's program entry.
#include <QApplication>

#include "app_state.h"
#include "bar_result_report.h"
#include "cutlist_forms.h"
#include "fonts.h"
#include "frm_ana3.h"
#include "importer_forms.h"
#include "message_box.h"
#include "plate_result_report.h"
#include "optimiser_forms.h"
#include "print_output.h"
#include "project_forms.h"
#include "single_instance.h"
#include "start_up.h"
#include "table_forms.h"
#include "workflow_forms.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VOKT"));
    QApplication::setQuitOnLastWindowClosed(false);
    fonts::installSubstitutions();
    fonts::installJapaneseTranslation(app);

    // A second program on the same folder would empty the first one's WORK/.
    InstanceLock lock;
    if (!lock.acquire(appfolders::programFolder())) {
        const QString text = lock.heldByOther()
            ? QStringLiteral("ＶＯＫＴ は既に起動しています。")
            : QStringLiteral("プログラムのフォルダ（%1）に書き込めないため、ＶＯＫＴを起動できません。")
                  .arg(appfolders::programFolder());
        msgbox::show(msgbox::kProgramTitle, text, msgbox::Buttons::Ok, msgbox::Icon::Warning);
        return 1;
    }

    resetApplicationState();
    registerCoreForms();
    registerOptimiserForms();
    registerPreviewForms();
    registerCutListForms();
    registerTableForms();
    registerWorkflowForms();
    registerPlateResultReport();
    registerBarResultReport();
    printoutput::installPaperQuery();
    registerProjectForms();
    registerImporterForms();
    if (Main() == StartResult::Refused)
        return 1;
    return app.exec();
}
