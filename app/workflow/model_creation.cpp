#include "model_creation.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

#include "app_state.h"
#include "atomic_file.h"
#include "conditions_entry.h"
#include "core_observer.h"
#include "cut_list_file.h"
#include "cutting_conditions_file.h"
#include "file_names.h"
#include "member_import.h"
#include "model_title_file.h"
#include "stock_tables.h"
#include "storable_text.h"
#include "system_error.h"
#include "trim_text.h"
#include "work_folder.h"

namespace {

const QString Plate = QString::fromUtf8("①板");

// The files a new model receives from WorkFolder, when they are there.
const char* const ModelFiles[] = {modeltitlefile::FileName, cuttingconditionsfile::FileName,
                                  cutlistfile::PiecesName, membercsv::ErrorLogName};

// Copies the regular files and folders below from into to (which exists); links and other
// entries are passed over. False with error set at the first failure.
bool copyTree(const QString& from, const QString& to, QString* error)
{
    const QDir source(from);
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString target = appfolders::withSlash(to) + entry.fileName();
        if (entry.isSymLink() || atomicfile::isTemporaryName(entry.fileName()))
            continue;
        if (entry.isDir()) {
            if (!QDir().mkpath(target)) {
                *error = syserror::describe(EACCES, target);
                return false;
            }
            if (!copyTree(entry.absoluteFilePath(), target, error))
                return false;
        } else if (entry.isFile()) {
            QByteArray bytes;
            if (!atomicfile::read(entry.absoluteFilePath(), bytes, error) || !atomicfile::write(target, bytes, error))
                return false;
        }
    }
    return true;
}

// A working copy that could not be put back stays for the user: released first, so that no
// clean-up ever takes it, then renamed to WORK-kept-…, a name no clean-up looks at. Its path,
// or the aside's when it cannot be renamed.
QString keepAside(const QString& aside)
{
    atomicfile::releaseTemporaryFolder(aside);
    const QString kept = appfolders::programFolder() + QStringLiteral("WORK-kept-") + aside.right(6);
    return filenames::renameNoReplace(aside, kept) ? kept : aside;
}

// Passes progress and events on to the screen's observer, but keeps the messages of the
// import: the creation shows all its failures once, at the end.
class CollectingObserver : public CoreObserver {
public:
    explicit CollectingObserver(CoreObserver& outer) : m_outer(outer) {}
    void message(const QString& text, const QString& title, Icon icon) override
    {
        (void)title;
        (void)icon;
        messages << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    }
    void showProgress(bool visible) override { m_outer.showProgress(visible); }
    void drawProgress(double percent, const QString& text) override { m_outer.drawProgress(percent, text); }
    void letEventsRun() override { m_outer.letEventsRun(); }

    QStringList messages;

private:
    CoreObserver& m_outer;
};

}  // namespace

namespace modelcreation {

std::vector<ModelKey> modelKeys(const CommaTable& stockTypes)
{
    std::vector<ModelKey> keys;
    for (int16_t pass = 0; pass <= 1; ++pass) {
        for (int row = 1; row <= stockTypes.rows(); ++row) {
            const bool plateRow = stockTypes.value(StockTypeTable::StockShapeType, row) == Plate;
            if (plateRow != (pass == 0))
                continue;
            const QString key = stockTypes.value(StockTypeTable::Grade, row) + "["
                + stockTypes.value(StockTypeTable::MaterialName, row) + "]";
            const bool listed =
                std::any_of(keys.begin(), keys.end(), [&](const ModelKey& k) { return k.key == key; });
            if (!listed)
                keys.push_back({key, pass});
        }
    }
    return keys;
}

std::vector<QString> sizeList(const ModelKey& key, const CommaTable& stockSizes)
{
    std::vector<QString> sizes(size_t(MaxSizes) + 1);
    const QStringList entries = conditionsform::stockSizeEntries(key.key, key.kind, stockSizes);
    for (qsizetype i = 0; i < entries.size() && i < MaxSizes; ++i)
        sizes[size_t(i) + 1] = entries[i];
    return sizes;
}

QString nextModelFolderName(const QString& projectFolder, int& counter, CoreObserver& observer)
{
    QString name;
    do {
        ++counter;
        observer.letEventsRun();
        name = QStringLiteral("MAT%1.MDL").arg(counter);
    } while (QFileInfo::exists(appfolders::withSlash(projectFolder) + name));
    return name;
}

}  // namespace modelcreation

using namespace modelcreation;

ModelCreationResult CreateModels(CoreObserver& observer, const QString& csvPath)
{
    ApplicationState& s = appState();
    const QString title = QString::fromUtf8(ProgramTitle);
    ModelCreationResult result;

    // Every model's conditions name the file: one they could not hold is refused here, before
    // models are made without conditions.
    const QString refusal = storabletext::refusal(QStringLiteral("ＣＳＶファイル名"), NoSpc(csvPath));
    if (!refusal.isEmpty()) {
        observer.message(refusal, title, CoreObserver::Icon::Warning);
        return result;
    }

    CommaTable stockTypes(StockTypeTable::FieldCount);
    CommaTable stockSizes(StockSizeTable::FieldCount);
    ReadWriteStockTypes(0, stockTypes);
    ReadWriteStockSizes(0, stockSizes);

    // The working copy of the model on the screen waits outside WORK/ until the end, in a
    // temporary folder of the program folder; what a killed creation set aside there before
    // goes once stale.
    const QString work = s.WorkFolder;
    const QString projectFolder = s.DataPath + s.ProjectName + "/";
    QString why;
    QString aside;
    if (s.ProjectName.isEmpty() || !QFileInfo(projectFolder).isDir())
        why = syserror::describe(ENOENT, projectFolder);
    else
        aside = atomicfile::makeTemporaryFolder(appfolders::programFolder(), kWorkAsidePrefix, &why);
    if (!aside.isEmpty())
        copyTree(work, aside, &why);
    if (!why.isEmpty()) {
        if (!aside.isEmpty())
            QDir(aside).removeRecursively();
        observer.message(QString::fromUtf8(NotStartedText) + "\r\n" + why, title, CoreObserver::Icon::Critical);
        return result;
    }
    // What killed saves left in the project folder goes once stale, as when a model is made there
    // by hand.
    atomicfile::removeStaleTemporaries(projectFolder);
    result.started = true;
    s.AbortRequested = 0;

    const QString path = NoSpc(csvPath);
    const std::vector<ModelKey> keys = modelKeys(stockTypes);
    const QString progressText = QString::fromUtf8(ProgressText);
    observer.showProgress(true);
    observer.drawProgress(0, progressText);
    observer.letEventsRun();

    int counter = 0;
    for (size_t j = 0; j < keys.size(); ++j) {
        const ModelKey& key = keys[j];
        observer.drawProgress(double(j + 1) / double(keys.size()) * 100.0, progressText);
        observer.letEventsRun();

        // Nothing of the previous model (or of the working copy) may reach this one.
        if (!DeleteTree(work, false, &why)) {
            result.failures << why;
            break;
        }
        QStringList problems;
        auto fail = [&](const QString& what) { problems << what; };

        int16_t kind = key.kind;
        QString modelTitle = QString::fromUtf8(key.kind == 0 ? PlateTitle : BarTitle) + key.key;
        QString company;
        ReadWriteTitleFile(1, kind, modelTitle, company, &why);
        if (!why.isEmpty())
            fail(why);

        CuttingConditions c;
        c.StockKind = key.key;
        c.StockSizes = sizeList(key, stockSizes);
        c.Direction = QString::fromUtf8(key.kind == 0 ? "自由" : "固定");
        c.CsvReadChoice = 1;
        c.CsvPath = path;
        ReadWriteCuttingConditions(1, c, &why);
        if (!why.isEmpty())
            fail(why);

        CollectingObserver importObserver(observer);
        const bool imported = ImportMemberCsv(importObserver, key.key, stockTypes, path, false);
        for (const QString& m : importObserver.messages)
            fail(m);
        if (!imported) {
            // A failed import leaves no cut list of this model behind.
            QFile::remove(work + QString::fromLatin1(cutlistfile::PiecesName));
            QFile::remove(work + QString::fromLatin1(membercsv::ErrorLogName));
        }

        const QString folderName = nextModelFolderName(projectFolder, counter, observer);
        const QString target = projectFolder + folderName + "/";
        if (::mkdir(QFile::encodeName(target).constData(), 0777) != 0) {
            fail(syserror::describeLast(target));
        } else {
            result.models << folderName;
            for (const char* file : ModelFiles) {
                const QString name = QString::fromLatin1(file);
                if (!QFileInfo(work + name).isFile())
                    continue;
                QByteArray bytes;
                if (!atomicfile::read(work + name, bytes, &why) || !atomicfile::write(target + name, bytes, &why))
                    fail(why);
            }
        }
        for (const QString& p : problems)
            result.failures << folderName + ": " + p;
        if (!DeleteTree(work, false, &why)) {
            result.failures << why;
            break;
        }
        if (s.AbortRequested == -1)
            break;
    }

    observer.drawProgress(100, QString::fromUtf8(DoneText));
    observer.letEventsRun();
    observer.showProgress(false);

    // The working copy comes back exactly as it was (the aside's marker is passed over).
    if (!DeleteTree(work, false, &why) || !copyTree(aside, work, &why))
        result.failures << why << QStringLiteral("作業中のデータは %1 に残っています。").arg(keepAside(aside));
    else
        QDir(aside).removeRecursively();
    if (!result.failures.isEmpty())
        observer.message(QString::fromUtf8(FailuresText) + "\r\n" + result.failures.join("\r\n"), title,
                         CoreObserver::Icon::Warning);
    return result;
}
