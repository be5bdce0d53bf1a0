/*
 * Asks for the password of the current room, has the web application check it and, once it is
 * accepted, starts the media connections through connectVideo. The confirm button and the Enter
 * key both end in checkRoomPassword, and the reply comes back through resultHander or faultHander.
 * The confirm button's enabled state, m_accepted and m_entry together decide whether a check may
 * start and whether its reply still counts. reset() has to run before the view serves another
 * entry, since nothing else takes back an acceptance or makes an older reply stale.
 */
#include "view/login/UIRoomPassword.h"

#include "app/DOZoriDidiro.h"
#include "app/Lang.h"
#include "common/RequestUtil.h"
#include "common/UIAlert.h"
#include "common/UIButton.h"
#include "common/WindowTitleBar.h"
#include "model/QvliveModelLocator.h"
#include "model/WebReply.h"
#include "skins/StyleClass.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/login/EntryAlert.h"
#include "view/login/UIInitialize.h"
#include "vo/Room.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
using ViewSupport::model;
using ViewSupport::text;
}

UIRoomPassword::UIRoomPassword(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UIRoomPassword"));
    auto *outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignCenter);
    m_pwdBox = new QFrame(this);
    m_pwdBox->setObjectName(QStringLiteral("pwdBox"));
    m_pwdBox->setFixedWidth(400);
    StyleClass::set(m_pwdBox, QStringLiteral("wbcBox borderBox"));
    outer->addWidget(m_pwdBox, 0, Qt::AlignCenter);
    auto *column = new QVBoxLayout(m_pwdBox);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(2);

    auto *title = new WindowTitleBar(m_pwdBox);
    m_ssLabel = title->titleLabel();
    m_ssLabel->setObjectName(QStringLiteral("ssLabel"));
    // The way back to the login view: another account or another room.
    m_closeBox = title->addCloseBox();
    m_closeBox->setObjectName(QStringLiteral("closeBox"));
    connect(title, &WindowTitleBar::closeClicked, this, &UIRoomPassword::cancel);
    column->addWidget(title);

    auto *body = new QWidget(m_pwdBox);
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(1, 10, 1, 1);
    auto *passwordRow = new QWidget(body);
    passwordRow->setFixedHeight(32);
    auto *row = new QHBoxLayout(passwordRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addSpacing(5);
    m_passwordLabel = new QLabel(passwordRow);
    m_passwordLabel->setTextFormat(Qt::PlainText);
    m_passwordLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StyleClass::set(m_passwordLabel, QStringLiteral("lw"));
    row->addWidget(m_passwordLabel);
    auto *frame = new QFrame(passwordRow);
    frame->setFixedSize(120, 30);
    StyleClass::set(frame, QStringLiteral("whiteBorderBox"));
    auto *frameBox = new QVBoxLayout(frame);
    frameBox->setContentsMargins(1, 1, 1, 1);
    m_tiRoomPassword = new QLineEdit(frame);
    m_tiRoomPassword->setObjectName(QStringLiteral("tiRoomPassword"));
    m_tiRoomPassword->setEchoMode(QLineEdit::Password);
    m_tiRoomPassword->setFrame(false);
    StyleClass::set(m_tiRoomPassword, QStringLiteral("lw noBorder"));
    // The filter sees the field's key presses before the field does, which is how Enter starts a
    // check without a button click.
    m_tiRoomPassword->installEventFilter(this);
    frameBox->addWidget(m_tiRoomPassword);
    row->addWidget(frame);
    row->addStretch(1);
    bodyColumn->addWidget(passwordRow);
    auto *buttonRow = new QWidget(body);
    buttonRow->setFixedHeight(60);
    auto *buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(2, 0, 2, 0);
    buttons->setSpacing(8);
    m_btnConfirm = new UIButton(buttonRow);
    m_btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    m_btnCancel = new UIButton(buttonRow);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(m_btnConfirm);
    buttons->addWidget(m_btnCancel);
    buttons->addStretch(1);
    bodyColumn->addWidget(buttonRow);
    column->addWidget(body);
    connect(m_btnConfirm, &UIButton::clicked, this, &UIRoomPassword::checkRoomPassword);
    connect(m_btnCancel, &UIButton::clicked, this, &UIRoomPassword::cancel);

    ViewBinding::onLang(this, [this] {
        m_ssLabel->setText(text(QStringLiteral("UIRoomPassword_Title")));
        m_passwordLabel->setText(text(QStringLiteral("UIRoomPassword_RoomPassword")));
        m_btnConfirm->setText(text(QStringLiteral("Public_Confirm")));
        m_btnCancel->setText(text(QStringLiteral("Public_Cancel")));
    });
    // A change of the model's roomPassword replaces whatever is in the field, text typed so far
    // included.
    ViewBinding::onModel(this, {QStringLiteral("roomPassword")},
                         [this] { m_tiRoomPassword->setText(model()->roomPassword()); });
    // Queued, so the view enters the model from the event loop, after the constructor has returned
    // and the widgets and bindings above exist.
    QMetaObject::invokeMethod(this, &UIRoomPassword::init, Qt::QueuedConnection);
}

void UIRoomPassword::init()
{
    if (m_initDone)
        return;
    m_initDone = true;
    model()->setUiRoomPassword(this);
}

// Sends the field's text and the room's id as a POST form. The button is disabled before the
// request leaves, so a second Enter meets the guard and returns; a reply, a fault or reset()
// enables it again. Without a current room the id goes out empty.
void UIRoomPassword::checkRoomPassword()
{
    // Disabled while a check is out and after the acceptance: one acceptance, one connection.
    if (!m_btnConfirm->isEnabled() || m_accepted)
        return;
    QvliveModelLocator *m = model();
    platform::Value params = m->webRequestForm(QStringLiteral("checkRoomPassword"));
    params.set(QStringLiteral("roomID"), m->currentRoom() ? m->currentRoom()->id() : QString());
    params.set(QStringLiteral("roomPassword"), m_tiRoomPassword->text());
    params.set(QStringLiteral("userParameter"), m->userParameter());
    m_btnConfirm->setEnabled(false);
    // A check still out when the user goes back to the login view answers nobody.
    const int entry = m_entry;
    RequestUtil::httpLoader(
        m->httpUrl(), params,
        [this, entry](const QString &reply) {
            // A check sent as entry 3 keeps 3 in its capture; after reset() m_entry is 4, the two
            // differ and the reply is dropped without touching the button or the field.
            if (entry == m_entry)
                resultHander(reply);
        },
        [this, entry](const platform::http::HttpFault &) {
            if (entry == m_entry)
                faultHander();
        },
        QStringLiteral("POST"), false, this);
}

// Sorts a reply into three outcomes: text that is not XML counts as a failed request, a success
// goes on into the room, and a refusal shows the server's own reason.
void UIRoomPassword::resultHander(const QString &replyText)
{
    const WebReply reply(replyText);
    if (!reply.isXml()) {
        faultHander();
        return;
    }
    if (reply.succeeded()) {
        // Set before connectVideo, so that a cancel or another check arriving while the room is
        // being entered already finds the entry accepted.
        m_accepted = true;
        m_btnConfirm->setEnabled(false);
        // The cast gives null when the model's app is of another type; the window then keeps its
        // size and the entry goes on.
        if (auto *app = qobject_cast<DOZoriDidiro *>(model()->app().data()))
            app->maximizeWindow();
        model()->connectVideo(true, QString());
        return;
    }
    m_btnConfirm->setEnabled(true);
    // A refused password is typed anew: kept, however the message is answered, it would only
    // go out again at the next Enter and be refused again.
    m_tiRoomPassword->clear();
    EntryAlert::show(reply.resultInfo(), 3);
}

// Unlike a refusal, a failed request says nothing about the password, so the text stays and the
// next Enter can send it again.
void UIRoomPassword::faultHander()
{
    m_btnConfirm->setEnabled(true);
    EntryAlert::show(text(QStringLiteral("Public_RequestFails")));
}

// The new entry number comes first and cuts off a check that is still out; enabling the button
// here therefore cannot be undone by its late reply.
void UIRoomPassword::reset()
{
    ++m_entry;
    m_accepted = false;
    m_btnConfirm->setEnabled(true);
    // A new entry types the password anew: the one refused or accepted before is not shown
    // again, and not kept.
    m_tiRoomPassword->clear();
}

void UIRoomPassword::cancel()
{
    // Once accepted, the room is being entered: its connections decide what follows.
    if (m_accepted)
        return;
    UIAlert::close();
    UIInitialize::backToLogin();
}

void UIRoomPassword::passwordKeyboarHandler(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        checkRoomPassword();
}

bool UIRoomPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tiRoomPassword && event->type() == QEvent::KeyPress)
        passwordKeyboarHandler(static_cast<QKeyEvent *>(event)->key());
    // The base class returns false, so the key also reaches the line edit and normal typing goes
    // on.
    return QWidget::eventFilter(watched, event);
}
