/*
 * Builds the one-button sign-in window and runs the deadline at which it hides itself. show()
 * stores who asked and works out the deadline on a monotonic clock; the button, the close box and
 * the timer all end in close(), which works on the window that win() returns. The running timer
 * doubles as the mark that a deadline is pending, so m_closeAtMs means something only while the
 * timer is active. sign() reads the stored asker at the click, so it answers the latest roll call
 * shown.
 */
#include "view/rollcall/UIRollcallWin.h"

#include "assets/AssetCatalogue.h"
#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "common/ElidedLabel.h"
#include "common/ImageFillBox.h"
#include "event/RollcallEvent.h"
#include "platform/device/Clock.h"
#include "platform/device/Timer.h"
#include "platform/events/EventDispatcher.h"
#include "skins/StyleClass.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "vo/User.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The longest time a window waits to hide itself: a roll call's length comes from the peer.
constexpr qint64 kLongestWaitMs = 24LL * 60 * 60 * 1000;
} // namespace

UIRollcallWin::UIRollcallWin(QWidget *parent) : ToolWindow(QStringLiteral("UIRollcallWin_Title"), 250, parent)
{
    setMinimumHeight(120);
    m_autoClose = new platform::device::Timer(this);
    m_autoClose->setSingleShot(true);
    connect(m_autoClose, &platform::device::Timer::timeout, this, [] { close(); });

    auto *bodyBox = new QWidget(this);
    auto *column = new QVBoxLayout(bodyBox);
    column->setContentsMargins(15, 15, 15, 15);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignCenter);
    body()->addWidget(bodyBox);

    m_signBox = new ImageFillBox(EmbedUtil::BTN_SIGN, bodyBox);
    m_signBox->setObjectName(QStringLiteral("signBox"));
    m_signBox->setFixedSize(183, 68);
    m_signBox->setCursor(Qt::PointingHandCursor);
    m_signBox->installEventFilter(this);
    connect(ClickRule::on(m_signBox), &ClickRule::clicked, this, &UIRollcallWin::sign);
    auto *row = new QHBoxLayout(m_signBox);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->setAlignment(Qt::AlignCenter);
    auto *icon = new QLabel(m_signBox);
    icon->setPixmap(AssetCatalogue::views_ico_sign.pixmap());
    // Icon and caption let the mouse through, so that the click and the hover reach the box
    // beneath them.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon, 0, Qt::AlignBottom);
    m_signLabel = new ElidedLabel(m_signBox);
    m_signLabel->setSideRoom(2);
    StyleClass::set(m_signLabel, QStringLiteral("whiteText buttonGlow signText"));
    m_signLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_signLabel);
    column->addWidget(m_signBox, 0, Qt::AlignCenter);

    ViewBinding::onLang(this, [this] { m_signLabel->setText(ViewSupport::text(QStringLiteral("UIRollcallWin_Sign"))); });
}

UIRollcallWin *UIRollcallWin::show(const QString &sendUserID, int countdown, QWidget *parent)
{
    // The state is read before open() is called, so that wasOpen describes the window as the
    // caller found it. A visible window without a running timer counts as not open, because it has
    // no time to compare with.
    const UIRollcallWin *before = win();
    const bool wasOpen = before && !before->isHidden() && before->m_autoClose->isActive();
    UIRollcallWin *window = open(parent);
    window->m_sendUserID = sendUserID;
    // An opening while open hides the window at the earlier of the two times; a closed window
    // has forgotten its time, so a new roll call starts with its own.
    if (!wasOpen)
        window->m_autoClose->stop();
    // A countdown of 0 or less sets no time: a deadline already running stays, and a window
    // without one waits for the user.
    if (countdown >= 1) {
        // The product is taken in 64 bits and then capped, so the cast to int below cannot
        // overflow: 30 seconds give 30000 ms, while 3000000 seconds are cut to 86400000 ms.
        const qint64 waitMs = std::min<qint64>(qint64(countdown) * 1000, kLongestWaitMs);
        const qint64 now = platform::device::Clock::instance().monotonicMs();
        // With a close due at 100000 and the clock at 50000, a new 30 seconds gives 80000 and
        // restarts the timer; 90 seconds gives 140000 and changes nothing.
        if (!wasOpen || now + waitMs < window->m_closeAtMs) {
            window->m_closeAtMs = now + waitMs;
            window->m_autoClose->start(int(waitMs));
        }
    }
    window->bringToFront();
    return window;
}

void UIRollcallWin::close()
{
    if (UIRollcallWin *window = win()) {
        window->m_autoClose->stop();
        window->hide();
    }
}

bool UIRollcallWin::closeScheduled() const
{
    return m_autoClose->isActive();
}

void UIRollcallWin::sign()
{
    const auto self = ViewSupport::model()->currentUser();
    auto event = std::make_shared<RollcallEvent>(RollcallEvent::ROLLCALL_EVENT);
    event->sendUserID = m_sendUserID;
    // With no current user the event still goes out, carrying just the id of the asker.
    if (self) {
        event->userID = self->id();
        event->userAccount = self->account();
        event->userName = self->name();
        // Who signed, and nothing more of the user's record.
        platform::Value user = platform::Value::object();
        user.set(QStringLiteral("id"), self->id());
        user.set(QStringLiteral("account"), self->account());
        user.set(QStringLiteral("name"), self->name());
        event->user = user;
    }
    platform::events::EventDispatcher::instance().dispatchEvent(event);
    close();
}

bool UIRollcallWin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_signBox) {
        if (event->type() == QEvent::Enter)
            m_signBox->setImage(EmbedUtil::BTN_SIGN_HOVER);
        else if (event->type() == QEvent::Leave)
            m_signBox->setImage(EmbedUtil::BTN_SIGN);
    }
    // The hover only swaps the picture; the event goes on to the base class, so nothing is
    // swallowed here.
    return ToolWindow::eventFilter(watched, event);
}
