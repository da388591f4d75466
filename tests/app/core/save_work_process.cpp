// One model save in a program of its own, for the test that kills a save part-way. Arguments:
// the working folder, the data path, the project and the model (each folder ending in "/").
// Exit status 0 when the model was saved, 1 when the save failed (the reason on standard error).
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#include "app_state.h"
#include "work_folder.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    ApplicationState& s = appState();
    s.WorkFolder = QFile::decodeName(argv[1]);
    s.DataPath = QFile::decodeName(argv[2]);
    s.ProjectName = QFile::decodeName(argv[3]);
    s.ModelName = QFile::decodeName(argv[4]);
    QString why;
    if (SaveWorkToModel(&why))
        return 0;
    std::fprintf(stderr, "%s\n", why.toLocal8Bit().constData());
    return 1;
}
