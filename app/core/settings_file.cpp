#include "settings_file.h"

#include <QFileInfo>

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

}  // namespace settingsfile

void ReadWriteIni(int16_t mode, QString* error)
{
    if (error)
        error->clear();
    ApplicationState& s = appState();
    const QString path = iniPath();

    if (mode != 0) {
        TextLineWriter w;
        w.quotedLine(s.DataPath, QStringLiteral("データパス"));
        w.quotedLine(s.ProjectName, QStringLiteral("物件名"));
        w.quotedLine(s.ModelName, QStringLiteral("モデル名"));
        w.quotedLine(s.LastImportFolder, QStringLiteral("取込フォルダ"));
        w.commit(path, error);
        return;
    }

    const QString defaultDataPath = appfolders::programFolder() + "DATA/";
    TextLineReader r;
    if (!QFileInfo::exists(path) || !r.load(path)) {
        s.DataPath = defaultDataPath;
        s.ProjectName.clear();
        s.ModelName.clear();
        s.LastImportFolder = s.DataPath;
        return;
    }

    const QString dataPath = r.textItem().value_or(QString());
    s.DataPath = !NoSpc(dataPath).isEmpty() && isFolder(dataPath) ? appfolders::withSlash(dataPath) : defaultDataPath;

    const QString project = r.textItem().value_or(QString());
    s.ProjectName = settingsfile::isSingleComponent(project) && isFolder(s.DataPath + project) ? project : QString();

    const QString model = r.textItem().value_or(QString());
    s.ModelName = !s.ProjectName.isEmpty() && settingsfile::isSingleComponent(model)
            && isFolder(s.DataPath + s.ProjectName + "/" + model)
        ? model
        : QString();

    // A folder text the file could not hold again (bytes that are no CP932) would make every
    // later write of the file fail, and the places chosen after it be forgotten: the data path
    // stands in for it.
    if (auto last = r.textItem())
        s.LastImportFolder = cp932::canEncode(*last) ? *last : QString();
    if (s.LastImportFolder.isEmpty())
        s.LastImportFolder = s.DataPath;
}

void ReadWriteCsvInfo(int16_t mode, int16_t& choice, QString& path, QString* error)
{
    if (error)
        error->clear();
    const ApplicationState& s = appState();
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
    if (auto v = r.numberItem())
        choice = numtext::toInt16(*v);
    if (auto v = r.textItem())
        path = *v;
}
