#pragma once

#include <QFrame>
#include <QPointer>

#include <memory>

class QLabel;
namespace platform::device {
class Timer;
}

// The tip window the connection code keeps while the client connects: a subject line and a
// message line that either shows a given text or rotates every 4 seconds through the language
// tips; while the video connection is unconfirmed, the fifth tick shows the port notice
// "Public_CheckVideoPort" and ends the rotation. The window is kept up to date but stays
// hidden: every show() ends by hiding it. Driven only through the class-level operations.
class UITips : public QFrame
{
    Q_OBJECT
public:
    static UITips *show(const QString &subject, bool startRotation);
    static void sm(const QString &subject, const QString &message);
    static void subject(const QString &subject);
    static void close();
    static UITips *win() { return s_win.data(); }

    void startTipsTimer();
    void stopTipsTimer();
    void rndShowTips();
    int checkPortNum() const { return m_checkPortNum; }
    bool rotating() const;
    QLabel *tipsSubject() const { return m_tipsSubject; }
    QLabel *tipsMsg() const { return m_tipsMsg; }

private:
    UITips();

    QLabel *m_tipsSubject;
    QLabel *m_tipsMsg;
    std::unique_ptr<platform::device::Timer> m_timer;
    int m_checkPortNum = 0;

    static QPointer<UITips> s_win;
};
