#pragma once

#include <QPointer>
#include <QWidget>

// What commands need of the main view's stack of root views (login, room, connection error):
// the main view implements it, and the model's `uiMain` reference leads to it. The index last
// asked for is remembered, so a main view made later can take it up.
class RootViewStack
{
public:
    virtual ~RootViewStack() = default;
    virtual int selectedIndex() const = 0;
    virtual void setSelectedIndex(int index) = 0;

    // Switches the stack behind `mainView` to `index`; false when there is no such view.
    static bool show(const QPointer<QWidget> &mainView, int index)
    {
        s_lastRequested = index;
        if (auto *stack = dynamic_cast<RootViewStack *>(mainView.data())) {
            stack->setSelectedIndex(index);
            return true;
        }
        return false;
    }
    // The index the stack behind `mainView` shows; without such a view, the index last asked for.
    static int shown(const QPointer<QWidget> &mainView)
    {
        if (auto *stack = dynamic_cast<RootViewStack *>(mainView.data()))
            return stack->selectedIndex();
        return s_lastRequested;
    }
    // The index last asked for (-1 before any), for a main view that comes later and for tests.
    static int lastRequested() { return s_lastRequested; }
    static void resetLastRequested() { s_lastRequested = -1; }

private:
    static inline int s_lastRequested = -1;
};
