/*
 * Keeps the user's last places and a project's CSV choice in small text files whose lines are told
 * apart by position alone. ReadWriteIni moves four values between the shared application state and
 * its file, and checks them on the way in: the data path is settled first, then the project inside
 * it, then the model inside that. ReadWriteCsvInfo takes the project folder from that same state,
 * so it acts on whatever project was set last, and passes its two values through reference
 * parameters.
 */
#include "settings_file.h"

#include <QFileInfo>
#include <array>
#include <optional>

#include "app_state.h"
#include "cp932.h"
#include "number_text.h"
#include "text_lines.h"
#include "trim_text.h"

namespace {

bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

QString iniPath() { return appfolders::programFolder() + QString::fromLatin1(settingsfile::IniName); }

}  // namespace

namespace settingsfile {

bool isSingleComponent(const QString& name)
{
    return !name.isEmpty() && !name.contains(QChar('/')) && !name.contains(QChar('\\')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

QString writeFailureText(const QString& reason)
{
    return QStringLiteral("設定ファイル VOKT.INI を書き込めませんでした。") + "\r\n" + reason;
}

}  // namespace settingsfile

void ReadWriteIni(int16_t mode, QString* error)
{
    if (error)
        error->clear();
    ApplicationState& s = appState();
    const QString path = iniPath();

    if (mode != 0) {
        TextLineWriter w;
        // The order of these four calls is the file format: the read below takes the lines by
        // index, so both must change together.
        w.quotedLine(s.DataPath, QStringLiteral("データパス"));
        w.quotedLine(s.ProjectName, QStringLiteral("物件名"));
        w.quotedLine(s.ModelName, QStringLiteral("モデル名"));
        w.quotedLine(s.LastImportFolder, QStringLiteral("取込フォルダ"));
        QString why;
        // On failure all four values are kept in line order, so that index i of the list stands
        // for line i when it is read back.
        if (w.commit(path, &why))
            s.IniNotWritten.clear();
        else
            s.IniNotWritten = {s.DataPath, s.ProjectName, s.ModelName, s.LastImportFolder};
        if (error)
            *error = why;
        return;
    }

    const QString defaultDataPath = appfolders::programFolder() + "DATA/";
    // The four lines: the values a failed write meant to store, else the file's.
    std::array<std::optional<QString>, 4> lines;
    // The list is empty after a successful write, so a size of four marks values still waiting to
    // reach the file.
    if (s.IniNotWritten.size() == int(lines.size())) {
        for (size_t i = 0; i < lines.size(); ++i)
            lines[i] = s.IniNotWritten[qsizetype(i)];
    } else {
        TextLineReader r;
        if (!QFileInfo::exists(path) || !r.load(path)) {
            s.DataPath = defaultDataPath;
            s.ProjectName.clear();
            s.ModelName.clear();
            s.LastImportFolder = s.DataPath;
            return;
        }
        // A file that ends early leaves nullopt in the remaining places, which differs from a line
        // that is present but empty.
        for (auto& line : lines)
            line = r.textItem();
    }

    const QString dataPath = lines[0].value_or(QString());
    // NoSpc serves just the blank test; the path itself is used untrimmed. The slash added here is
    // needed because the project name is appended directly below.
    s.DataPath = !NoSpc(dataPath).isEmpty() && isFolder(dataPath) ? appfolders::withSlash(dataPath) : defaultDataPath;

    const QString project = lines[1].value_or(QString());
    // The check uses the data path settled just above, so a project is dropped when its data path
    // fell back to the default.
    s.ProjectName = settingsfile::isSingleComponent(project) && isFolder(s.DataPath + project) ? project : QString();

    const QString model = lines[2].value_or(QString());
    s.ModelName = !s.ProjectName.isEmpty() && settingsfile::isSingleComponent(model)
            && isFolder(s.DataPath + s.ProjectName + "/" + model)
        ? model
        : QString();

    // A folder text the file could not hold again (bytes that are no CP932) would make every
    // later write of the file fail, and the places chosen after it be forgotten: the data path
    // stands in for it.
    if (const auto& last = lines[3])
        s.LastImportFolder = cp932::canEncode(*last) ? *last : QString();
    if (s.LastImportFolder.isEmpty())
        s.LastImportFolder = s.DataPath;
}

void ReadWriteCsvInfo(int16_t mode, int16_t& choice, QString& path, QString* error)
{
    if (error)
        error->clear();
    const ApplicationState& s = appState();
    // An empty project name stops here too; without this the file would land in the data path
    // itself.
    if (!settingsfile::isSingleComponent(s.ProjectName) || !isFolder(s.DataPath + s.ProjectName))
        return;
    const QString file = s.DataPath + s.ProjectName + "/" + QString::fromLatin1(settingsfile::CsvInfoName);

    if (mode != 0) {
        TextLineWriter w;
        w.numberLine(int32_t(choice));
        w.textLine(path, QStringLiteral("ＣＳＶファイル名"));
        w.commit(file, error);
        return;
    }
    if (!QFileInfo::exists(file))
        return;
    TextLineReader r;
    if (!r.load(file, error))
        return;
    // The two lines are taken independently: a file with one line changes choice and leaves path
    // as the caller passed it.
    if (auto v = r.numberItem())
        choice = numtext::toInt16(*v);
    if (auto v = r.textItem())
        path = *v;
}
