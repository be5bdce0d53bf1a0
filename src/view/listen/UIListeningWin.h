#pragma once

#include "common/SingleWindow.h"
#include "viewkit/ToolWindow.h"

#include <QPoint>

class QLabel;

namespace platform::device {
class Timer;
}

// A listener's countdown while the room limits listening: the remaining seconds, counted down
// once a second. When they run out, or the listener closes the window, while the limit is
// still on, the listener leaves the room for the connection-error page.
class UIListeningWin : public ToolWindow, public SingleWindow<UIListeningWin>
{
    Q_OBJECT
public:
    // Opens the window (back at the place it was first given, at its normal size) and counts
    // down from `listenTime` seconds, replacing any countdown that ran.
    static UIListeningWin *show(int listenTime, QWidget *parent = nullptr);
    // Stops the countdown and hides the window; with false while the room limits listening,
    // first takes the listener out of the room.
    static void close(bool flag);
    using SingleWindow<UIListeningWin>::win;
    using SingleWindow<UIListeningWin>::isShown;

    // One second of the countdown.
    void listenTimeIntervalHandler();

    int listenTime() const { return m_listenTime; }
    bool counting() const;
    QLabel *tipText() const { return m_tipText; }

private:
    friend class SingleWindow<UIListeningWin>;
    explicit UIListeningWin(QWidget *parent);
    void closeBoxClicked() override { close(false); }
    void setListenTime(int seconds);

    static constexpr int kDefaultWidth = 250;
    static constexpr int kDefaultHeight = 150;
    int m_listenTime = 0;
    QPoint m_home;      // where the window was first placed
    platform::device::Timer *m_listenTimeInt;
    QLabel *m_tipText;
};
