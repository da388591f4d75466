#pragma once
// Control arrays: controls of one kind that share a name and are told apart by an index
// (Command1(0) .. Command1(4)); their events carry the index. Indexes need not start at 0 or
// be contiguous.

#include <QObject>
#include <QList>
#include <map>

namespace forms {

template <class T>
class ControlArray {
public:
    // Puts a control at an index (replacing what was there).
    void add(int index, T* control) { m_items[index] = control; }

    // The control at an index, nullptr when there is none.
    T* operator()(int index) const
    {
        const auto it = m_items.find(index);
        return it == m_items.end() ? nullptr : it->second;
    }

    bool contains(int index) const { return m_items.count(index) != 0; }
    int count() const { return int(m_items.size()); }
    int lBound() const { return m_items.empty() ? 0 : m_items.begin()->first; }
    int uBound() const { return m_items.empty() ? -1 : m_items.rbegin()->first; }

    // The index of a control of the array, -1 when it is not one.
    int indexOf(const QObject* control) const
    {
        for (const auto& [index, item] : m_items)
            if (item == control)
                return index;
        return -1;
    }

    QList<int> indexes() const
    {
        QList<int> out;
        for (const auto& entry : m_items)
            out.append(entry.first);
        return out;
    }

    // Connects a signal of every control to handler(index): Command1_Click(Index).
    template <class Signal, class Handler>
    void connectEach(Signal signal, const QObject* context, Handler handler) const
    {
        for (const auto& [index, item] : m_items) {
            const int i = index;
            QObject::connect(item, signal, context, [handler, i] { handler(i); });
        }
    }

private:
    std::map<int, T*> m_items;
};

}  // namespace forms
