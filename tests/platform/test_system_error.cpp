/*
 * Pins the messages built from an errno value and a path: the errors in the table get Japanese
 * wording, while another error keeps the system's own text after a Japanese lead.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "system_error.h"
#include "test_support.h"

namespace {

TEST(SystemError, TheErrorsAUserMeetsAreJapaneseWithThePath)
{
    const QString path = QStringLiteral("/home/user/DATA/A.ITA/B.MDL/KANRIv3.DAT");
    struct Case { int error; const char* words; };
    const Case cases[] = {
        {EACCES, "権限がありません"},   {EPERM, "権限がありません"},
        {EROFS, "読み取り専用"},         {ENOSPC, "空き容量"},
        {EDQUOT, "上限"},                {ENOENT, "見つかりません"},
        {EISDIR, "フォルダです"},         {EFBIG, "大きさの上限"},
        {EIO, "入出力エラー"},
    };
    for (const Case& c : cases) {
        const QString text = syserror::describe(c.error, path);
        EXPECT_TRUE(text.contains(path)) << c.error;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.words))) << text.toStdString();
        // The path is exempt because its folder and file names are Latin themselves; a Latin word
        // elsewhere would mean that untranslated text got through.
        EXPECT_FALSE(testsupport::hasLatinWord(text, {path})) << text.toStdString();
    }
}

TEST(SystemError, OtherErrorsKeepTheSystemTextAfterAJapaneseLead)
{
    const QString text = syserror::describe(EXDEV, QStringLiteral("/x"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("/x を処理できませんでした。"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(EXDEV))));
    // describeLast takes its code from errno, so errno is set right before the call.
    errno = ENOENT;
    EXPECT_EQ(syserror::describeLast(QStringLiteral("/y")), syserror::describe(ENOENT, QStringLiteral("/y")));
}

}  // namespace
