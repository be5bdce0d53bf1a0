#pragma once

#include "common/SingleWindow.h"
#include "viewkit/ToolWindow.h"

class QLabel;
class QLineEdit;
class QStackedWidget;
class UIButton;

namespace platform::device {
class Timer;
}

// The roll-call window of a user with management rights: the caller types a countdown in
// seconds and starts the roll call; the window counts down by itself and ends the roll call when
// the time is up (or on the stop button), then shows the totals the server reports and offers
// the sign-in sheet for download. While somebody else's roll call runs it names that caller and
// offers to stop it. Everything it shows follows the room model, also while it is hidden.
class UIRollcallInfoWin : public ToolWindow, public SingleWindow<UIRollcallInfoWin>
{
    Q_OBJECT
public:
    // The longest countdown one can start, in seconds: a longer input is cut to it.
    static constexpr int kLongestCountdown = 24 * 60 * 60;

    // Opens the window; it starts out ready (or busy with another's roll call) unless it holds
    // its own roll call, running or ended with its totals, which it keeps.
    static UIRollcallInfoWin *show(QWidget *parent = nullptr);
    using SingleWindow<UIRollcallInfoWin>::win;
    using SingleWindow<UIRollcallInfoWin>::isShown;
    // Hides and resets the window and stops its countdown; with true, while the running roll
    // call is the current user's as the server confirmed it, the roll call ends too.
    static void close(bool flag);
    // Back to ready: start button enabled, no totals and no sheet, empty input.
    static void resetWin();

    void startRollcall();
    void stopRollcall();
    void startCountdownTimer();
    void stopCountdownTimer();
    void countdownHandle();
    // The own roll call has ended and the server counted it: the window shows its totals (also
    // while hidden, to be seen on the next opening) and asks the server for the sign-in sheet.
    void createRollcall();
    // Hands the sheet's address to the download (desktop) or the browser, then closes.
    void downloadRollcall(const QString &fileName);

    // The sheet's address under the servlet base of `servlet`, and in `title` the sheet's title
    // (the language's word for a roll call, the middle of the file name, ".xls").
    static QString sheetAddress(const QString &servlet, const QString &roomName, const QString &fileName,
                                const QString &rollcallWord, double random, QString *title);

    int signCountdown() const { return m_signCountdown; }
    QLineEdit *tiCountdown() const { return m_tiCountdown; }
    UIButton *btnRollcall() const { return m_btnRollcall; }
    UIButton *btnSaveing() const { return m_btnSaveing; }
    UIButton *sRollcall() const { return m_sRollcall; }
    QStackedWidget *boxStack() const { return m_boxStack; }
    QStackedWidget *lblStack() const { return m_lblStack; }
    QStackedWidget *btnStack() const { return m_btnStack; }
    QLabel *lblResult() const { return m_lblResult; }
    QLabel *countdownLabel() const { return m_countdownLabel; }
    QLabel *busyLabel() const { return m_busyLabel; }

private:
    friend class SingleWindow<UIRollcallInfoWin>;
    explicit UIRollcallInfoWin(QWidget *parent);
    void closeBoxClicked() override { close(true); }
    void setSignCountdown(int value);
    void setRollcallEnabled(bool enabled);
    // Brings every control in line with the room model and the countdown.
    void follow();

    int m_signCountdown = 0;
    bool m_rollcallEnabled = true;
    platform::device::Timer *m_countdownTimer = nullptr;
    QLineEdit *m_tiCountdown;
    QLabel *m_lengthLabel;
    QLabel *m_lblResult;
    QLabel *m_countdownLabel;
    QLabel *m_busyLabel;
    QStackedWidget *m_boxStack;
    QStackedWidget *m_lblStack;
    QStackedWidget *m_btnStack;
    UIButton *m_btnRollcall;
    UIButton *m_btnSaveing;
    UIButton *m_sRollcall;
};
