#pragma once

#include <QPointer>
#include <QWidget>

// The listening window of a listener while the room limits listening: one instance, opened
// with the listening time and closed through the class-level operations. This first form keeps
// the time; the countdown comes with the roll-call and listening views.
class UIListeningWin : public QWidget
{
    Q_OBJECT
public:
    static UIListeningWin *show(int listenTime, QWidget *parent = nullptr);
    // With true: closes the window. With false while the room limits listening: also ends the
    // stay in the room.
    static void close(bool flag);
    static UIListeningWin *win() { return s_win.data(); }

    int listenTime() const { return m_listenTime; }

private:
    explicit UIListeningWin(QWidget *parent);
    int m_listenTime = 0;
    static inline QPointer<UIListeningWin> s_win;
};
