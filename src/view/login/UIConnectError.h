#pragma once

#include <QWidget>

class QLabel;
class UIButton;

// The page the client ends on when its connection has ended for good: an icon, the reason the
// room model holds in `red5ConnectError` (a general reason when none was given), a closing line
// and, except on iOS, a button that asks the hosting web page to close, or ends the program
// where there is no such page. It never reconnects.
class UIConnectError : public QWidget
{
    Q_OBJECT
public:
    explicit UIConnectError(QWidget *parent = nullptr);

    // Creation complete: runs once (queued from the constructor; a direct call runs it then).
    void init();
    void closePage();

    QLabel *reasonLine() const { return m_reason; }
    QLabel *closingLine() const { return m_closing; }
    QWidget *buttonRow() const { return m_buttonRow; }
    UIButton *closeButton() const { return m_closeButton; }

private:
    QLabel *m_reason;
    QLabel *m_closing;
    QWidget *m_buttonRow;
    UIButton *m_closeButton;
    bool m_initDone = false;
};
