#pragma once
// Choosing a folder, as one replaceable service: the real one is Qt's directory dialog; tests
// put a ScriptedFolderPicker in place with folderpicker::setService().

#include <QString>
#include <deque>
#include <vector>

class QWidget;

namespace folderpicker {

struct Request {
    QString title;           // empty: the dialog's own title
    QString initialFolder;   // preselected when it exists; else the dialog opens without one
    QWidget* owner = nullptr;
};

class FolderPickerService {
public:
    virtual ~FolderPickerService() = default;
    // The chosen folder's path (without a trailing "/" except for the root), "" on cancel.
    virtual QString pick(const Request& request) = 0;
};

// Qt's directory dialog (folders only), modal; "" without a QApplication.
class QtFolderPicker : public FolderPickerService {
public:
    QString pick(const Request& request) override;
};

// For tests: records every request and answers from a queue ("" stands for cancel); an empty
// queue answers "".
class ScriptedFolderPicker : public FolderPickerService {
public:
    QString pick(const Request& request) override;
    std::deque<QString> answers;
    std::vector<Request> asked;
};

// The service in use (the real dialog unless replaced); setService(nullptr) restores it.
FolderPickerService& service();
void setService(FolderPickerService* s);

QString pick(const QString& title, const QString& initialFolder, QWidget* owner = nullptr);

}  // namespace folderpicker
