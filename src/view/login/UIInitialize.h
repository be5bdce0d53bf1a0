#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QMovie;
class WebReply;

// The initializing view, and afterwards the controller of room entry. Shown once at start-up
// with a loading animation, it registers itself as the model's `uiInitialize`, loads the
// whiteboard pen settings and moves the root view stack on to the login view. From then on the
// login view asks it to enter: room information, the mobile-entry rule, login, the removal
// lock-out, then the room-password view or the media-server connections.
//
// Each look-up or entry is tagged; a reply that belongs to an earlier one than the latest is
// dropped, so a late reply for a room typed before never replaces the room of the latest
// request. Every way an entry ends short of the room gives the login buttons back.
class UIInitialize : public QWidget
{
    Q_OBJECT
public:
    explicit UIInitialize(QWidget *parent = nullptr);

    // Creation complete: runs once (queued from the constructor; a direct call runs it then).
    void init();

    // checkSessionFlag -1 only looks the room up; any other value goes on to log in.
    void getRoomInfo(int checkSessionFlag, int reconnectFlag = 0);
    // The room field emptied: no room number, no room looked up, and a look-up still out
    // answers nobody.
    void forgetRoom();
    // Sends the login of the latest entry.
    void login(const QString &account, const QString &password, double encryptPwdFlag = 0, double visitorFlag = 0,
               int reconnectFlag = 0);
    // True while this user's removal from the room still locks them out (the user is told).
    bool checkKickLocalSO();
    // After an accepted login: the room-password view, or the media-server connections.
    void loginGo(int reconnectFlag = 0);
    void removeLoadSWF();
    // The way back from a room's password or its end to the login view, ready for another entry.
    static void backToLogin();

    QWidget *loadBox() const { return m_loadBox; }
    QLabel *loadTxt() const { return m_loadTxt; }

private:
    // The login view names no room and offers what a room without a record offers.
    static void forgetRoomRecord();
    void onRoomInfo(int serial, int checkSessionFlag, int reconnectFlag, const QString &text);
    void onRoomInfoFault(int serial);
    void sendLogin(int serial, const QString &account, const QString &password, double encryptPwdFlag,
                   double visitorFlag, int reconnectFlag);
    void onLogin(int serial, int reconnectFlag, const QString &text);
    void onLoginFault(int serial);
    // Whether a reply of request `serial` may still act; a dropped entry reply gives the login
    // buttons back when no later entry will.
    bool isLatest(int serial);
    static void enableLogin();
    static void showLogin();
    void refreshTexts();

    // Both go when removeLoadSWF takes the box away; the language may change after that.
    QPointer<QWidget> m_loadBox;
    QPointer<QLabel> m_loadTxt;
    QPointer<QMovie> m_loadMovie;
    bool m_initDone = false;
    int m_serial = 0;
    bool m_latestIsEntry = false;
};
