#pragma once
// The shared fixture of the yield workbook import tests: a program folder (program_folder.h)
// with the shipped product tables, a fake soffice first on PATH (fake_office.h), and helpers
// for converted sheets and for the bytes of the model files.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cstring>
#include <ostream>
#include <utility>
#include <vector>

#include "app_state.h"
#include "fake_office.h"
#include "program_folder.h"
#include "test_support.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace yieldfixture {

using testsupport::sjis;

// One CSV line of a converted sheet: the fields given (1-based, UTF-8 text written in CP932
// as it stands, quotes included), at least width fields.
inline QByteArray csvLine(std::vector<std::pair<int, const char*>> fields, int width = 0)
{
    int count = width;
    for (const auto& f : fields)
        count = std::max(count, f.first);
    QList<QByteArray> cells(count);
    for (const auto& f : fields)
        cells[f.first - 1] = sjis(f.second);
    return cells.join(',');
}

// A sheet as soffice writes it: each line ended by LF.
inline QByteArray sheet(std::vector<QByteArray> lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\n";
    return bytes;
}

// The same lines as the conversion leaves them in WORK/: each ended by CR LF.
inline QByteArray crlf(std::vector<QByteArray> lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

inline QByteArray int16le(int v)
{
    QByteArray b(2, '\0');
    b[0] = char(v & 0xFF);
    b[1] = char((v >> 8) & 0xFF);
    return b;
}

inline QByteArray floatle(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((u >> (8 * i)) & 0xFF);
    return b;
}

// One bar piece as the cut list holds it.
inline QByteArray record(const char* mark, const char* section, float x, int count, int row)
{
    return sjis(mark).leftJustified(32, ' ') + sjis(section).leftJustified(32, ' ') + int16le(0) + floatle(x)
         + floatle(0) + int16le(count) + int16le(0) + int16le(row);
}

inline QByteArray cutList(std::vector<QByteArray> records)
{
    QByteArray bytes = "VER2.0" + int16le(int(records.size())) + QByteArray(72, '\0');
    for (const QByteArray& r : records)
        bytes += r;
    return bytes;
}

inline QByteArray titleFile(const char* name) { return testsupport::hex("31 0D 0A") + sjis(name) + testsupport::hex("0D 0A 0D 0A"); }

// KANRIv3.DAT of an imported model: the stock kind and the stock sizes given.
inline QByteArray conditionsFile(const char* stockKind, std::vector<const char*> sizes)
{
    std::vector<QByteArray> lines{"VER5", "", "", "", "", "", "", "0", sjis(stockKind)};
    for (size_t i = 0; i < 20; ++i)
        lines.push_back(i < sizes.size() ? sjis(sizes[i]) : QByteArray());
    for (const char* l : {"0             0", "固定", "0             0", "0", "0"})
        lines.push_back(sjis(l));
    return crlf(lines);
}

// The program folder with DataPath at DATA/ and the product tables shipped, the fake installed.
class YieldHome : public testsupport::ProgramFolder {
public:
    YieldHome()
    {
        appState().DataPath = data();
        tableFile(testsupport::readFile(QStringLiteral(VOKT_SOURCE_DIR "/app/TABLE/OptionTable1/YIELDPRD.TXT")));
        office.install();
    }

    QString data(const QString& rel = QString()) const { return file("DATA/") + rel; }
    QString work(const QString& rel = QString()) const { return file("WORK/") + rel; }
    QString table() const { return file("TABLE/OptionTable1/YIELDPRD.TXT"); }
    void tableFile(const QByteArray& bytes) { testsupport::writeFile(table(), bytes); }

    // A workbook file for the fake to "convert".
    QString workbook(const QString& name = QStringLiteral("歩留解析表.xls"))
    {
        testsupport::writeFile(file("in/") + name, "workbook");
        return file("in/") + name;
    }

    // Every entry below the data path, as relative paths.
    QStringList dataTree() const
    {
        QStringList entries;
        QDirIterator it(data(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << it.next().mid(data().size());
        entries.sort();
        return entries;
    }

    // The conversion runs that reached the fake (not the version checks).
    int conversions() const
    {
        int n = 0;
        for (const QString& call : office.calls())
            n += call.contains("--convert-to") ? 1 : 0;
        return n;
    }

    fakeoffice::FakeOffice office;
};

// The aluminium workbook: the stainless-colour sheet (with blanks around its name), the
// black sheet and an unknown hidden sheet.
inline void aluminiumWorkbook(fakeoffice::FakeOffice& office)
{
    office.sheet(" ＡＬ歩留表ｽﾃﾝｶﾗｰ） ",
                 sheet({csvLine({{1, "ＡＬ歩留表"}}),
                        csvLine({{2, "物件NO"}, {3, "物件名"}}),
                        csvLine({{2, "見出し"}, {12, "999"}, {13, "9"}}),   // the line after the header is skipped
                        csvLine({{2, "1"}, {3, "山田邸"}, {12, "1200"}, {13, "2"}, {19, "800.5"}, {20, "3.5"},
                                 {40, "500"}, {41, "2.5"}, {47, "0"}, {48, "5"}, {54, "abc"}, {55, "1"},
                                 {96, "-5"}, {97, "1"}, {117, "300"}, {118, "1"}},
                                164),
                        csvLine({{2, "2"}, {12, "\"1,234\""}, {13, "0.4"}}, 164),
                        csvLine({}, 164),
                        csvLine({{2, "3"}, {12, "999"}, {13, "1"}}, 164)}));
    office.sheet("ＡＬ歩留表（ﾌﾞﾗｯｸ）",
                 sheet({csvLine({{1, "ＡＬ歩留表（ﾌﾞﾗｯｸ）"}}), csvLine({}), csvLine({{2, "物件ＮＯ"}}), csvLine({{2, "見出し"}}),
                        csvLine({{2, "5"}, {3, "鈴木邸"}, {12, "1500"}, {13, "1"}, {163, "600"}, {164, "2"}})}));
    office.sheet("Hidden", sheet({csvLine({{2, "物件NO"}}), csvLine({{2, "7"}, {12, "100"}, {13, "1"}})}));
}

// The wood workbook: a header on line 3, a short line, then a line with an empty key field.
inline void woodWorkbook(fakeoffice::FakeOffice& office)
{
    office.sheet("障子集成材製品寸法一覧",
                 sheet({csvLine({{1, "障子集成材製品寸法一覧"}}), csvLine({}), csvLine({{5, "物件NO"}, {6, "名称"}}),
                        csvLine({{5, "W1"}, {6, "和室"}, {10, "900"}, {11, "2"}, {36, "450"}, {37, "1"}, {107, "1820"}, {108, "1"}}, 108),
                        csvLine({{5, "W2"}}),
                        csvLine({}, 6),
                        csvLine({{5, "W3"}, {10, "1"}, {11, "1"}})}));
}

}  // namespace yieldfixture
