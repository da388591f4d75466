/*
 * Sets the application up for Japanese text: Windows font names get IPA substitutes, and two
 * translators are installed, Qt's own Japanese file and a small one that answers from code. Both
 * translators are children of the application object, which therefore has to exist first and later
 * deletes them.
 */
#include "fonts.h"

#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

namespace fonts {

namespace {

// The few strings of Qt's file dialogs that its Japanese translation leaves out: the type
// column would read "Folder" beside Japanese headings.
class MissingQtStrings : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // A null QString tells Qt that this translator has no entry, so the lookup goes on to the
        // next one.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        if (qstrcmp(sourceText, "Folder") == 0)
            return QStringLiteral("フォルダ");
        if (qstrcmp(sourceText, "Drive") == 0)
            return QStringLiteral("ドライブ");
        return QString();
    }
};

}  // namespace

void installSubstitutions()
{
    struct Pair { const char* windows; const char* ipa; };
    static const Pair pairs[] = {
        {"ＭＳ ゴシック", "IPAGothic"},   {"MS Gothic", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS PGothic", "IPAPGothic"},
        {"ＭＳ 明朝", "IPAMincho"},       {"MS Mincho", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},     {"MS PMincho", "IPAPMincho"},
    };
    for (const Pair& p : pairs)
        QFont::insertSubstitution(QString::fromUtf8(p.windows), QString::fromUtf8(p.ipa));
}

bool installJapaneseTranslation(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // Qt asks the translator installed last first, so this one answers before qtbase_ja and lets
    // everything else through to it.
    QCoreApplication::installTranslator(new MissingQtStrings(&app));
    return true;
}

}  // namespace fonts
