#pragma once
// Message boxes as one replaceable service, with the button sets, icons, default button and
// result codes of Windows message boxes (the codes callers compare against: 1 OK ... 7 No).
//
// Every box in the program goes through msgbox::show(); tests put a ScriptedMessageBoxes in
// place with msgbox::setService() to answer boxes from a queue and look at what was asked.
// The service is generic: callers pass the title (the program's own is kProgramTitle).

#include <QString>
#include <cstdint>
#include <deque>
#include <vector>

class QWidget;

namespace msgbox {

// The program's title for its boxes.
inline const QString kProgramTitle = QStringLiteral("ＶＯＫＴ For Windows");

// Button sets, numbered as in the Windows flags (the low four bits).
enum class Buttons { Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };

// Icons, numbered as in the Windows flags (vbCritical, vbQuestion, vbExclamation, vbInformation).
enum class Icon { None = 0, Critical = 0x10, Question = 0x20, Warning = 0x30, Information = 0x40 };

// Results: the pressed button.
enum Result : int32_t { IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7 };

struct Request {
    QString title;
    QString text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 0;      // 0 first, 1 second, 2 third; one beyond the buttons means the first
    QWidget* owner = nullptr;   // none: the box is modal for the whole application
};

// A request from Windows message-box flags: button set in bits 0-3 (an unknown set shows OK),
// icon in bits 4-7, default button in bits 8-9 (256 second, 512 third); other bits are ignored.
Request fromFlags(const QString& title, const QString& text, uint32_t flags);

// The results of a button set, in the order the buttons stand.
std::vector<int32_t> resultsOf(Buttons buttons);
// The result a box gives when it is closed without a button (Esc or the close box), or 0 when
// it cannot be closed that way (Yes/No and Abort/Retry/Ignore: a button must be pressed).
int32_t closeResultOf(Buttons buttons);

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows the box and returns the pressed button's result.
    virtual int32_t show(const Request& request) = 0;
};

// The real boxes: QMessageBox, application modal, brought to the front, the buttons in Windows
// order with Qt's translated captions; Esc and the close box act as on Windows. Without a
// QApplication no box can show: the default button's result comes back.
class QtMessageBoxes : public MessageBoxService {
public:
    int32_t show(const Request& request) override;
};

// The width a real box keeps at least, so that a window manager shows its whole title: the
// title in a bold font half again the application's size, and room for the frame's icon and
// buttons in that font.
int minimumWidthFor(const QString& title);

// Boxes for tests: records every request and answers from a queue. An empty queue answers with
// the box's default button; an answer that is not one of the box's buttons throws
// std::logic_error, so a test that expects another box fails loudly.
class ScriptedMessageBoxes : public MessageBoxService {
public:
    int32_t show(const Request& request) override;
    void answer(int32_t result) { answers.push_back(result); }

    std::deque<int32_t> answers;
    std::vector<Request> shown;
};

// The service in use (the real boxes unless replaced); setService(nullptr) restores them.
// The caller keeps ownership of a service it sets.
MessageBoxService& service();
void setService(MessageBoxService* s);

// Shows a box through the service in use.
int32_t show(const Request& request);
int32_t show(const QString& title, const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
             int defaultButton = 0);

}  // namespace msgbox
