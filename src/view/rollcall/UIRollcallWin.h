#pragma once

#include "common/SingleWindow.h"

#include <QString>
#include "view/ToolWindow.h"

// The signing window of a roll call: one window, shown for the roll call of a starter with its
// countdown. This first form keeps both; the countdown and the sign request come with the
// roll-call views.
class UIRollcallWin : public ToolWindow, public SingleWindow<UIRollcallWin>
{
    Q_OBJECT
public:
    static UIRollcallWin *show(const QString &sendUserID, int countdown, QWidget *parent = nullptr);
    using SingleWindow<UIRollcallWin>::close;
    using SingleWindow<UIRollcallWin>::win;

    QString sendUserID() const { return m_sendUserID; }
    int countdown() const { return m_countdown; }

private:
    friend class SingleWindow<UIRollcallWin>;
    explicit UIRollcallWin(QWidget *parent);
    void closeBoxClicked() override { close(); }
    QString m_sendUserID;
    int m_countdown = 0;
};
