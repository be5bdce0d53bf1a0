#pragma once

#include "common/SingleWindow.h"
#include "view/ToolWindow.h"

// The listening window of a listener while the room limits listening: one instance, opened
// with the listening time and closed through the class-level operations. This first form keeps
// the time; the countdown comes with the roll-call and listening views.
class UIListeningWin : public ToolWindow, public SingleWindow<UIListeningWin>
{
    Q_OBJECT
public:
    static UIListeningWin *show(int listenTime, QWidget *parent = nullptr);
    // With true: closes the window. With false while the room limits listening: also ends the
    // stay in the room.
    static void close(bool flag);
    using SingleWindow<UIListeningWin>::win;
    using SingleWindow<UIListeningWin>::isShown;

    int listenTime() const { return m_listenTime; }

private:
    friend class SingleWindow<UIListeningWin>;
    explicit UIListeningWin(QWidget *parent);
    void closeBoxClicked() override { close(false); }
    int m_listenTime = 0;
};
