#pragma once
// Fixture projects for the workflow tests, made by the program's own writers: a program
// folder (program_folder.h) with project P.ITA current, and models with any of their files.

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <ostream>

#include "app_state.h"
#include "cut_list_file.h"
#include "cutting_conditions_file.h"
#include "model_files.h"
#include "model_title_file.h"
#include "program_folder.h"
#include "test_support.h"
#include "work_folder.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace workflowfixture {

// Results: METDxPRM.OUT and a section file, as a run leaves them; KilledRun: section files
// without METDxPRM.OUT, as a run killed part-way leaves them.
enum Part : int { Title = 1, Conditions = 2, CutList = 4, Results = 8, KilledRun = 16 };

// The program folder with project P.ITA current, DataPath and the last import folder at DATA/.
struct ProjectHome : testsupport::ProgramFolder {
    ProjectHome()
    {
        useProject("P.ITA");
        appState().LastImportFolder = appState().DataPath;
    }

    QString project() const { return file("DATA/P.ITA/"); }
    QString model(const QString& name) const { return project() + name + "/"; }

    // A model folder holding the parts asked for, written through WORK/ by the file writers;
    // WORK/ is empty afterwards. kind and title go into TITLEv3.DAT (the company is "C-" and
    // the model's name), pieces is the length of the cut list.
    void makeModel(const QString& name, int parts, int16_t kind = 0, const QString& title = "T",
                   int pieces = 1)
    {
        ApplicationState& s = appState();
        DeleteTree(s.WorkFolder);
        QDir().mkpath(model(name));
        if (parts & Title) {
            QString t = title, company = "C-" + modelfiles::baseName(name);
            ReadWriteTitleFile(1, kind, t, company);
        }
        if (parts & Conditions) {
            CuttingConditions c;
            c.StockKind = "SS400[" + name + "]";
            ReadWriteCuttingConditions(1, c);
        }
        if (parts & CutList) {
            std::vector<CutPieceRecord> records(pieces + 1);
            for (int i = 1; i <= pieces; ++i) {
                records[i].setMark(QString("P%1").arg(i));
                records[i].X = 100;
                records[i].Count = 1;
                records[i].RowNumber = int16_t(i);
            }
            int16_t count = int16_t(pieces);
            ReadWriteCutList(1, count, records);
        }
        modelfiles::copyFiles(s.WorkFolder, model(name));
        if (parts & Results)
            testsupport::writeFile(model(name) + "METDxPRM.OUT", "index");
        if (parts & (Results | KilledRun))
            testsupport::writeFile(model(name) + "METSxN1.OUT", "layout");
        if (parts & KilledRun)
            testsupport::writeFile(model(name) + "METDxN1.OUT", "pieces");
        DeleteTree(s.WorkFolder);
    }

    // Every file of a folder with its bytes.
    static QMap<QString, QByteArray> contents(const QString& folder)
    {
        QMap<QString, QByteArray> out;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            out.insert(name, testsupport::readFile(folder + "/" + name));
        return out;
    }

    QMap<QString, QByteArray> work() const { return contents(appState().WorkFolder); }

    bool workIsEmpty() const
    {
        return QDir(appState().WorkFolder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The lines of VOKT.INI without their line ends.
    QStringList ini() const
    {
        QStringList lines;
        for (const QByteArray& l : testsupport::readFile(file("VOKT.INI")).split('\n'))
            if (!l.trimmed().isEmpty())
                lines << QString::fromUtf8(l.trimmed());
        return lines;
    }
};

}  // namespace workflowfixture
