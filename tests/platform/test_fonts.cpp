/*
 * Checks that Windows font names lead to the IPA fonts and that Qt's own texts come out in
 * Japanese. The font test and the translation tests each install what they need first, and parts
 * that depend on installed packages are skipped when those are absent.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include "fonts.h"

namespace {

TEST(Fonts, WindowsNamesResolveToTheIpaFonts)
{
    fonts::installSubstitutions();
    struct Case { const char* windows; const char* ipa; };
    const Case cases[] = {
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ 明朝", "IPAMincho"},
        {"MS Gothic", "IPAGothic"},
    };
    for (const Case& c : cases) {
        // Both sides are lowered because Qt may keep substitute names in lower case; this check
        // needs no installed font.
        EXPECT_EQ(QFont::substitute(QString::fromUtf8(c.windows)).toLower(), QString::fromUtf8(c.ipa).toLower());
        if (!QFontDatabase::families().contains(QString::fromUtf8(c.ipa)))
            continue;  // the font package is missing: the mapping is still right
        QFont font(QString::fromUtf8(c.windows));
        // QFontInfo reports the family really matched, not the one asked for, so this proves the
        // substitution takes effect.
        EXPECT_EQ(QFontInfo(font).family(), QString::fromUtf8(c.ipa)) << c.windows;
    }
}

TEST(Fonts, JapaneseTranslationGivesJapaneseButtons)
{
    if (!fonts::installJapaneseTranslation(*qApp))
        GTEST_SKIP() << "qt6-translations-l10n is not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("キャンセル"));
}

TEST(Fonts, FileDialogsNameFoldersInJapanese)
{
    if (!fonts::installJapaneseTranslation(*qApp))
        GTEST_SKIP() << "qt6-translations-l10n is not installed";
    // The type column of the file dialogs, and a string the translation already has.
    const QFileIconProvider provider;
    // The temp path serves as a directory that exists, so the provider takes its folder branch.
    EXPECT_EQ(provider.type(QFileInfo(QDir::tempPath())), QString::fromUtf8("フォルダ"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "New Folder"), QString::fromUtf8("新しいフォルダ"));
}

}  // namespace
