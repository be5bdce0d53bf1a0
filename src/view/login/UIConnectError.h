#pragma once

#include <QWidget>

class QLabel;
class UIButton;

// The page the client ends on when its connection has ended for good: an icon (the notice's
// for the room's own word, `red5ConnectNotice`, else the network's), the reason the room model
// holds in `red5ConnectError` (a general reason when none was given), a closing line (whether
// the user had been in the room) and, except on iOS, a button back to the login view and one
// that asks the hosting web page to close, or ends the program where there is no such page. It
// never reconnects by itself.
class UIConnectError : public QWidget
{
    Q_OBJECT
public:
    explicit UIConnectError(QWidget *parent = nullptr);

    // Creation complete: runs once (queued from the constructor; a direct call runs it then).
    void init();
    void closePage();
    void backToLogin();

    QLabel *reasonLine() const { return m_reason; }
    QLabel *closingLine() const { return m_closing; }
    QWidget *buttonRow() const { return m_buttonRow; }
    UIButton *closeButton() const { return m_closeButton; }
    UIButton *loginButton() const { return m_loginButton; }
    QLabel *icon() const { return m_icon; }

private:
    QLabel *m_reason;
    QLabel *m_closing;
    QWidget *m_buttonRow;
    UIButton *m_closeButton;
    UIButton *m_loginButton;
    QLabel *m_icon;
    bool m_initDone = false;
};
