#pragma once
// FilesSnapshot: some files of WorkFolder as they were at one moment, to be put back later.
// The window-frame list writes the frame list and the derived bar list before the user has
// decided to keep them (棒入力確認, or a 次へ that stopped for want of frames); leaving without
// saving then puts both back as they were when the editor opened.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class FilesSnapshot {
public:
    // Keeps each file's bytes, or that it was not there.
    void take(const QStringList& paths);

    // Puts every kept file back: its bytes through a temporary file and a rename, a file that
    // was not there removed. A path that held something other than a file is left alone (no
    // writer can have replaced it). All files are tried; false, with the reasons, when one
    // could not be put back (or could not be read when it was kept).
    bool restore(QString* error = nullptr) const;

private:
    enum class Was { Absent, File, Unreadable, Other };
    struct Kept {
        QString path;
        Was was = Was::Absent;
        QByteArray bytes;
        QString reason;   // why an unreadable file could not be read
    };
    std::vector<Kept> m_files;
};
