#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class UIButton;

// The room-password view: after a login into a room with a room password, the participant
// types it and confirms; the web application checks it ("checkRoomPassword", a POST form) and
// on acceptance the room entry goes on to the media-server connections. While a check is out,
// and for good after an acceptance, the confirm button is disabled: one acceptance connects
// once. The typed password stays in the field only; it is never copied anywhere else, and a
// refused one leaves the field (a failed request keeps it, for another try). Cancel
// and the close box lead back to the login view until a password has been accepted.
class UIRoomPassword : public QWidget
{
    Q_OBJECT
public:
    explicit UIRoomPassword(QWidget *parent = nullptr);

    // Creation complete: runs once (queued from the constructor; a direct call runs it then).
    void init();
    void checkRoomPassword();
    void passwordKeyboarHandler(int key);
    // Back to the login view.
    void cancel();
    // A new entry into a room with a password: the button is given back, the field empty.
    void reset();

    QWidget *pwdBox() const { return m_pwdBox; }
    QLabel *ssLabel() const { return m_ssLabel; }
    QLabel *passwordLabel() const { return m_passwordLabel; }
    QLineEdit *tiRoomPassword() const { return m_tiRoomPassword; }
    UIButton *btnConfirm() const { return m_btnConfirm; }
    UIButton *btnCancel() const { return m_btnCancel; }
    QWidget *closeBox() const { return m_closeBox; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void resultHander(const QString &reply);
    void faultHander();

    QWidget *m_pwdBox;
    QLabel *m_ssLabel;
    QLabel *m_passwordLabel;
    QLineEdit *m_tiRoomPassword;
    UIButton *m_btnConfirm;
    UIButton *m_btnCancel;
    QWidget *m_closeBox;
    bool m_initDone = false;
    bool m_accepted = false;
    int m_entry = 0;        // counts the entries the view has served (reset)
};
