#pragma once
// The hourglass: the screen's mouse pointer while the program is busy (start-up wait, runs,
// folder-tree expansion, workbook import). Like the screen pointer it replaces, it is one
// switch, not a counter: setBusy(false) ends it whoever set it.

namespace busycursor {

void setBusy(bool busy);
bool isBusy();

// Shows the hourglass for the lifetime of the object and restores the previous state.
class Scope {
public:
    Scope() : m_was(isBusy()) { setBusy(true); }
    ~Scope() { setBusy(m_was); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
private:
    bool m_was;
};

}  // namespace busycursor
