#pragma once

#include "common/SingleWindow.h"
#include "viewkit/ToolWindow.h"

#include <QString>

class ElidedLabel;
class ImageFillBox;

namespace platform::device {
class Timer;
}

// The participant's side of a roll call: one large sign button. A click sends the sign-in and
// hides the window; otherwise it hides itself when the roll call's time is up, or when the
// roll call ends. Nothing waits for an answer.
class UIRollcallWin : public ToolWindow, public SingleWindow<UIRollcallWin>
{
    Q_OBJECT
public:
    // Opens the window for the roll call that `sendUserID` started, lasting `countdown`
    // seconds; a countdown of 1 or more hides the window when it runs out, counted from this
    // call. Opened again while open, it hides at the earlier of the two times.
    static UIRollcallWin *show(const QString &sendUserID, int countdown, QWidget *parent = nullptr);
    // Hides the window and forgets its time.
    static void close();
    using SingleWindow<UIRollcallWin>::win;
    using SingleWindow<UIRollcallWin>::isShown;

    // Sends the current user's sign-in and hides the window.
    void sign();

    QString sendUserID() const { return m_sendUserID; }
    ImageFillBox *signBox() const { return m_signBox; }
    ElidedLabel *signLabel() const { return m_signLabel; }
    // Whether the window is due to hide itself.
    bool closeScheduled() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SingleWindow<UIRollcallWin>;
    explicit UIRollcallWin(QWidget *parent);
    void closeBoxClicked() override { close(); }

    QString m_sendUserID;
    platform::device::Timer *m_autoClose;
    qint64 m_closeAtMs = 0;     // when the scheduled close is due (monotonic clock)
    ImageFillBox *m_signBox;
    ElidedLabel *m_signLabel;
};
