#pragma once

#include "platform/binding/ObservableProperties.h"
#include "platform/device/Timer.h"

#include <QColor>
#include <QFrame>
#include <QPointer>

#include <functional>
#include <memory>

class AssetImage;
class QCheckBox;
class QLabel;
class UIButton;
namespace platform::device {
class Timer;
}

#define UIALERT_PROPERTIES(P)                                                                      \
    P(QString, msg, setMsg, QString())                                                             \
    P(QString, subject, setSubject, QString())                                                     \
    P(QString, yesLabel, setYesLabel, QString())                                                   \
    P(QString, noLabel, setNoLabel, QString())                                                     \
    P(bool, cancelFlag, setCancelFlag, false)                                                      \
    P(QString, rememberLabel, setRememberLabel, QString())                                         \
    P(bool, closeFlag, setCloseFlag, false)

// The application's one message box: a title bar (dragged to move the box), an icon, a message
// and one or two buttons, above every other view. Reached through class-level operations; a new
// message replaces the one on screen. Each answer runs exactly one callback: the first button
// runs `yesResult`, every other way of closing (second button, close area, the delayed close,
// close()) runs `noResult`; closing a box that is already hidden runs nothing. The delayed close
// belongs to the box and is replaced by each showing, so it never closes a later message.
class UIAlert : public QFrame
{
    Q_OBJECT
    // The box's frame colours, from its style sheet class.
    Q_PROPERTY(QColor frameColor MEMBER m_frameColour)
    Q_PROPERTY(QColor fillColor MEMBER m_fillColour)
public:
    using Callback = std::function<void()>;

    CLASSROOM_STATIC_PROPERTIES(UIAlert, UIALERT_PROPERTIES)

public:
    static UIAlert *show(const QString &msg = QString(), const QString &subject = QString(), Callback yesResult = {},
                         Callback noResult = {}, const AssetImage *ico = nullptr, int autoCloseSeconds = 0,
                         const QString &yesLabel = QString(), const QString &noLabel = QString(),
                         bool cancelFlag = false, bool closeFlag = true, bool modal = false, QWidget *parent = nullptr);
    static void showAlert(const QString &msg = QString(), int autoCloseSeconds = 0, bool closeFlag = true, bool modal = false);
    static void showSuccess(const QString &msg = QString(), int autoCloseSeconds = 0, bool closeFlag = true, bool modal = false);
    static void showFail(const QString &msg = QString(), int autoCloseSeconds = 0, bool closeFlag = true, bool modal = false);
    static void showYesAndNo(const QString &msg = QString(), const QString &subject = QString(), Callback yesResult = {},
                             Callback noResult = {}, int autoCloseSeconds = 0, bool closeFlag = true, bool modal = false);
    // Adds a check box with `label` under the message now shown, unticked: the question's answer
    // may be kept for good (remembered() tells while its callback runs). Every new message
    // comes without it.
    static void offerToRemember(const QString &label);
    static bool remembered();
    static void close();
    static void ok();
    // Gives the keyboard to the box on screen, on its first button, which shows it: Enter (or
    // the keypad's Enter) and Space press the button that has it, Tab goes round the box's
    // buttons and box, and nothing goes further, so the form beneath does not act on it too.
    // When the box closes while it still holds the keyboard, the keyboard goes back where it
    // was. Both moves give the focus with Qt::PopupFocusReason: the user has not left the field.
    static void takeKeyboard();
    // The second button: closes like close(), but as an answer. While its `noResult` runs,
    // answered() is true; closing by the close area, the delayed close or close() is no answer.
    static void no();
    static bool answered();

    static UIAlert *win() { return s_win.data(); }
    static const AssetImage *ico() { return s_ico; }
    static bool isShowing();
    // Drops the box (tests start afresh; the application never destroys it).
    static void destroyForTesting();

    QWidget *headBox() const { return m_headBox; }
    QLabel *ssLabel() const { return m_ssLabel; }
    QLabel *imgClose() const { return m_imgClose; }
    QLabel *message() const { return m_message; }
    QLabel *icon() const { return m_icon; }
    QWidget *closeArea() const { return m_closeArea; }
    UIButton *btnOk() const { return m_btnOk; }
    UIButton *btnClose() const { return m_btnClose; }
    QCheckBox *rememberBox() const { return m_remember; }
    bool autoClosePending() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    UIAlert();
    void bindViews();
    void place(QWidget *parentView);
    void fitMessage();
    // Hides the box and gives the keyboard back where it held it.
    void hideBox();

    static constexpr int kMessageMaxWidth = 400;

    QWidget *m_headBox = nullptr;
    QLabel *m_ssLabel = nullptr;
    QWidget *m_closeArea = nullptr;
    QLabel *m_imgClose = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_message = nullptr;
    UIButton *m_btnOk = nullptr;
    UIButton *m_btnClose = nullptr;
    QCheckBox *m_remember = nullptr;
    std::unique_ptr<platform::device::Timer> m_autoClose;
    QColor m_frameColour;
    QColor m_fillColour;
    QPointer<QWidget> m_keyboardBefore;

    static QPointer<UIAlert> s_win;
    static Callback s_yesResult;
    static Callback s_noResult;
    static bool s_answeredNo;
    static const AssetImage *s_ico;
};
