// One model save in a program of its own, for the test that kills a save part-way. Arguments:
// the working folder, the data path, the project and the model (each folder ending in "/"), and
// "file-by-file" to make the file system refuse the exchange of two folders, so that the files
// are replaced one by one. Exit status 0 when the model was saved, 1 when the save failed (the reason on standard error).
#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdio>

#include "app_state.h"
#include "folder_switch.h"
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
    if (argc > 5 && QByteArray(argv[5]) == "file-by-file")
        atomicfile::setFolderExchangeForTests([](const char*, const char*) {
            errno = EINVAL;
            return -1;
        });
    QString why;
    if (SaveWorkToModel(&why))
        return 0;
    std::fprintf(stderr, "%s\n", why.toLocal8Bit().constData());
    return 1;
}
