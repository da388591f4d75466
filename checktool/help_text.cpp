/*
 * Holds the option list once for both the help window and the terminal. HelpLabels pairs each
 * caption with its index and vertical place, and HelpText joins the same captions into plain text,
 * so a changed caption shows in both.
 */
#include "help_text.h"

namespace kestrin {

QString LegalNotice()
{
    return QStringLiteral("Copyright (C) VOKT Project");
}

std::vector<HelpLabel> HelpLabels(const QString& legalNotice)
{
    // The second line of an option starts under the text after the colon.
    const QString next = QStringLiteral("\n           → ");
    // Entries are sorted by top, not by index: 8 and 9 stand between 3 and 4. HelpText prints them
    // in this order, so a new label belongs where its top puts it.
    return {
        {0, 90, QStringLiteral("--- Command Line Options ---")},
        {1, 420, QStringLiteral("/osver  : OS(Windows)のバージョンを調べます") + next + QStringLiteral("\"0.0\"")},
        {2, 870, QStringLiteral("/osname : OS(Windows)の名前を調べます") + next +
                     QStringLiteral("\"Win98\", \"Win98SE\", \"WinNT0.0\", \"Win2K\",\"WinMe\", \"WinXP\", \"WinVISTA\"")},
        {3, 1320, QStringLiteral("/iever  : InternetExplorerのバージョンを調べます") + next + QStringLiteral("\"0.0\"")},
        {8, 1770, QStringLiteral("/ossp   : OS(Windows)のサービスパックを調べます") + next + QStringLiteral("\"Service Pack 4\"")},
        {9, 2220, QStringLiteral("/ram    : マシーンの設置メモリ容量を調べます") + next + QStringLiteral("\"0,000MB\"")},
        {4, 3360, QStringLiteral("-s      : サイレントモードで動作します")},
        {5, 3660, QStringLiteral("サイレントモードの場合、")},
        {6, 3870, QStringLiteral("結果はExeと同じ場所の \"Kestrin.log\" に出力します")},
        {7, 4080, QStringLiteral("失敗時は \"NG\" を出力します")},
        {kLegalNoticeLabel, 4440, legalNotice},
    };
}

QString HelpText(const QString& legalNotice)
{
    QString text;
    // Two-line captions bring their own line break, so "/osver" fills two lines here.
    for (const HelpLabel& label : HelpLabels(legalNotice))
        text += label.caption + QLatin1Char('\n');
    return text;
}

}  // namespace kestrin
