/*
 * Checks the caption text built from the project and model names, and the two spellings of the
 * program version. ModelCaptionText takes only the caption, so each row first resets the shared
 * application state and sets both names there.
 */
#include <gtest/gtest.h>

#include "app_state.h"
#include "model_caption.h"
#include "program_version.h"

namespace {

TEST(ModelCaption, ShowsProjectAndModelAndIsIdempotent)
{
    struct Case { const char* caption; const char* project; const char* model; const char* expected; };
    const Case cases[] = {
        {"板取りデータ入力", "工事A.ITA", "M1.MDL", "板取りデータ入力 <<工事A[M1]>> "},
        {"板取りデータ入力", "工事A.ITA", "", "板取りデータ入力 <<工事A>> "},
        {"板取りデータ入力", "", "M1.MDL", "板取りデータ入力 << 新規モデル >> "},
        {"板取りデータ入力", "$", "", "板取りデータ入力 << 新規モデル >> "},
        {"【作業管理データ】 <<旧[X]>> ", "新.ITA", "Y.MDL", "【作業管理データ】 <<新[Y]>> "},
        {"A", "AB", "", "A <<>> "},   // a name shorter than its suffix gives an empty name
    };
    for (const Case& c : cases) {
        resetApplicationState();
        appState().ProjectName = QString::fromUtf8(c.project);
        appState().ModelName = QString::fromUtf8(c.model);
        const QString once = ModelCaptionText(QString::fromUtf8(c.caption));
        EXPECT_EQ(once, QString::fromUtf8(c.expected)) << c.caption;
        // Feeding the result back must change nothing: an existing << >> tail is replaced, not
        // added to, as the row that starts with 旧[X] also shows.
        EXPECT_EQ(ModelCaptionText(once), once) << c.caption;
    }
    resetApplicationState();
}

TEST(ProgramVersion, BothNotations)
{
    EXPECT_EQ(programversion::splashText(), "Version 5.0.6");
    EXPECT_EQ(programversion::aboutText(), "Version 5.00 [Rev.6]");
}

}  // namespace
