#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QStackedWidget;
class RemoteImage;
class UIButton;

// The login view: room number, account and password, the language, whether the login is
// remembered (on the desktop also repeated automatically), and a user or a listener login. It
// writes what was typed into the room model, remembers or forgets the login, and asks the
// room-entry controller (the model's `uiInitialize`) to look the room up or to enter.
//
// One entry at a time: from the moment an entry is handed over until the entry gives the
// buttons back, neither a button, nor Enter, nor the room-number field starts another one.
class UILogin : public QWidget
{
    Q_OBJECT
public:
    explicit UILogin(QWidget *parent = nullptr);

    // Creation complete: runs once (queued from the constructor; a direct call runs it then).
    void init();
    // 0: as a user; 1: as a listener.
    void login(int kind);
    // Enters with the room number, account and password the launch gave (an opening link or
    // a hosting page), as they stand; false, and nothing starts, unless all three are given and
    // the room number is one.
    bool enterWithLaunchValues();
    void rememberLogin();
    // Back from a room: the password stays in its field only where the login is remembered.
    void forgetUnrememberedPassword();
    void loginEnabled(bool enabled);
    void getRoomInfo();
    void roomIDKeyboarHandler(int key);
    void accountKeyboarHandler(int key);
    void passwordKeyboarHandler(int key);
    void rb_itemClickHandler(const QString &code);
    // The on-screen keyboard came up over one of the inputs (its area), and went.
    void onBefore(const QRectF &keyboard);
    void onAfter();

    bool entryInProgress() const { return m_entryInProgress; }
    int bigHeight() const { return m_bigHeight; }
    bool isLarge() const;

    QWidget *loginPanel() const { return m_loginPanel; }
    QFrame *loginBox() const { return m_loginBox; }
    QWidget *hBox() const { return m_hBox; }
    QWidget *roomIdRow() const { return m_roomIdRow; }
    QWidget *languageRow() const { return m_languageRow; }
    QWidget *landBox() const { return m_landBox; }
    QLineEdit *tiRoomID() const { return m_tiRoomID; }
    QLineEdit *tiAccount() const { return m_tiAccount; }
    QLineEdit *tiPassword() const { return m_tiPassword; }
    QLabel *user_reg() const { return m_userReg; }
    QCheckBox *cbRememberLogin() const { return m_cbRememberLogin; }
    QCheckBox *cbAutomaticLogin() const { return m_cbAutomaticLogin; }
    QStackedWidget *btnStack() const { return m_btnStack; }
    UIButton *userLogin() const { return m_userLogin; }
    UIButton *visitorLogin() const { return m_visitorLogin; }
    UIButton *userLogin2() const { return m_userLogin2; }
    UIButton *visitorLogin2() const { return m_visitorLogin2; }
    QLabel *roomNameLabel() const { return m_roomNameLabel; }
    QLabel *roomIdLabel() const { return m_roomIdLabel; }
    QWidget *closeBox() const { return m_closeBox; }
    QLabel *imgClose() const { return m_imgClose; }
    RemoteImage *imgLogin() const { return m_imgLogin; }
    RemoteImage *sideImage() const { return m_sideImage; }
    QLabel *headLeft() const { return m_headLeft; }
    QFrame *headBox() const { return m_headBox; }
    QLabel *headRight() const { return m_headRight; }
    QList<class QRadioButton *> languageButtons() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeRow(QWidget *parent, QLabel **label, const QString &name);
    QLineEdit *makeInput(QWidget *row, const QString &name);
    void buildHeader();
    void bindModel();
    void applyLayoutSize();
    // Fits the panel to what the form shows and places the header on it. Runs on each real
    // change (the language, the layout size, the rows and buttons shown, a show), never
    // from the layout passes of the panel's own widgets, which its changes set off.
    void refit();
    // Gives the panel its drawn width, or more where the texts of the language need it.
    void fitPanel();
    // Lays the form box and the header on the panel where the view's layouts put it; runs when
    // the view's size, the panel's size, the title or the keyboard changes.
    void placeHeader();
    void buttonClicked(UIButton *button, int kind);
    // Hands the entry of the model's values over to the room entry.
    void startEntry();
    // The desktop's automatic login at start: once the keyring has answered, enters with the
    // remembered room, account and password, or, without a password, only looks the room up
    // and says that the password cannot be remembered here.
    void rememberedPasswordArrived(const QString &password);
    // Tells the user that this machine keeps no password, so automatic login needs it typed.
    static void passwordNotRemembered();
    static void message(const QString &key);

    int m_bigHeight = 10000;
    int m_plusWidth = 180;
    int m_plusHeight = 160;
    bool m_initDone = false;
    bool m_entryInProgress = false;
    int m_loginBoxY = 0;
    // The remembered login to enter with once its password is there.
    bool m_automaticPending = false;
    QString m_automaticRoomID;
    QString m_automaticAccount;

    QWidget *m_uiBox = nullptr;
    QWidget *m_loginPanel = nullptr;
    QFrame *m_loginBox = nullptr;
    RemoteImage *m_sideImage = nullptr;
    QWidget *m_roomIdRow = nullptr;
    QWidget *m_accountRow = nullptr;
    QWidget *m_passwordRow = nullptr;
    QWidget *m_languageRow = nullptr;
    QWidget *m_optionRow = nullptr;
    QWidget *m_buttonRow = nullptr;
    QLabel *m_roomIdLabel = nullptr;
    QLabel *m_accountLabel = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLabel *m_languageLabel = nullptr;
    QLineEdit *m_tiRoomID = nullptr;
    QLineEdit *m_tiAccount = nullptr;
    QLineEdit *m_tiPassword = nullptr;
    QWidget *m_landBox = nullptr;
    QHBoxLayout *m_landLayout = nullptr;
    QVBoxLayout *m_skRows = nullptr;
    QButtonGroup *m_langRbg = nullptr;
    QLabel *m_userReg = nullptr;
    QWidget *m_optionIndent = nullptr;
    QWidget *m_buttonIndent = nullptr;
    QCheckBox *m_cbRememberLogin = nullptr;
    QCheckBox *m_cbAutomaticLogin = nullptr;
    QStackedWidget *m_btnStack = nullptr;
    UIButton *m_userLogin = nullptr;
    UIButton *m_visitorLogin = nullptr;
    UIButton *m_userLogin2 = nullptr;
    UIButton *m_visitorLogin2 = nullptr;
    QWidget *m_hBox = nullptr;
    QLabel *m_headLeft = nullptr;
    QFrame *m_headBox = nullptr;
    RemoteImage *m_imgLogin = nullptr;
    QLabel *m_headRight = nullptr;
    QWidget *m_closeBox = nullptr;
    QLabel *m_imgClose = nullptr;
    QWidget *m_roomNameBox = nullptr;
    QLabel *m_roomNameLabel = nullptr;
};
