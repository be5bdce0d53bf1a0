/*
 * Runs the window for calling the roll: the caller enters a countdown, the window ticks it down
 * and sends the end, then shows the totals and a link to the sheet. Requests leave as
 * RollcallEvents through the dispatcher, and results come back as model changes. What is visible
 * is decided in follow(), which combines the room model with two members of the window,
 * m_signCountdown and m_rollcallEnabled. An own roll call passes through startRollcall,
 * countdownHandle, stopRollcall and createRollcall, and the last of these needs the totals to be
 * in the model already.
 */
#include "view/rollcall/UIRollcallInfoWin.h"

#include "common/ElidedLabel.h"
#include "common/FramedInput.h"
#include "common/RequestUtil.h"
#include "common/StringUtil.h"
#include "common/UIAlert.h"
#include "common/UIButton.h"
#include "event/RollcallEvent.h"
#include "model/QvliveConfigIntake.h"
#include "platform/device/Timer.h"
#include "platform/events/EventDispatcher.h"
#include "skins/StyleClass.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {
using ViewSupport::model;
using ViewSupport::text;

// Empty while there is no current user; any non-empty roll-call id then counts as somebody else's
// in follow().
QString selfId()
{
    const auto self = model()->currentUser();
    return self ? self->id() : QString();
}

// Empty both without a room and without a roll call, so callers need only one check for "nothing
// runs".
QString rollcallID()
{
    const auto room = model()->currentRoom();
    return room ? room->rollcallID() : QString();
}

void dispatch(const std::shared_ptr<RollcallEvent> &event)
{
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}

// A page of a stack: its content centred both ways, no gap.
template <class Box>
Box *centredPage(QStackedWidget *stack)
{
    auto *page = new QWidget(stack);
    auto *layout = new Box(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignCenter);
    stack->addWidget(page);
    return layout;
}

// The format is the caller's choice: rich text is for texts filled with numbers only, since a name
// shown as rich text could have its characters read as markup.
QLabel *label(QWidget *parent, Qt::TextFormat format)
{
    auto *out = new QLabel(parent);
    out->setTextFormat(format);
    StyleClass::set(out, QStringLiteral("plainText"));
    return out;
}

// URI-component encoding: everything but letters, digits and - _ . ! ~ * ' ( ) as %XX.
QString uriComponent(const QString &text)
{
    // The result is pure ASCII, so the Latin-1 conversion loses nothing; other characters are
    // encoded as their UTF-8 bytes, so "é" gives "%C3%A9".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!~*'()")));
}
} // namespace

UIRollcallInfoWin::UIRollcallInfoWin(QWidget *parent)
    : ToolWindow(QStringLiteral("UIRoom_Rollcall"), 285, parent, Top::At100)
{
    auto *bodyBox = new QWidget(this);
    auto *column = new QVBoxLayout(bodyBox);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignHCenter);
    body()->addWidget(bodyBox);

    auto *upper = new QFrame(bodyBox);
    StyleClass::set(upper, QStringLiteral("noteBox"));
    // 283 * 0.9 is 254.7, cut to 254 pixels. The busy label below repeats the sum and takes off 10
    // for this box's left and right margins, leaving 244; change both together.
    upper->setFixedWidth(int(283 * 0.9));
    auto *upperLayout = new QHBoxLayout(upper);
    upperLayout->setContentsMargins(5, 5, 5, 5);
    m_boxStack = new QStackedWidget(upper);
    m_boxStack->setObjectName(QStringLiteral("boxStack"));
    m_boxStack->setFixedHeight(35);
    upperLayout->addWidget(m_boxStack);
    column->addWidget(upper, 0, Qt::AlignHCenter);

    // Page 0: the countdown's length and its input, digits only.
    auto *inputPage = centredPage<QHBoxLayout>(m_boxStack);
    m_lengthLabel = label(m_boxStack, Qt::PlainText);
    inputPage->addWidget(m_lengthLabel);
    auto *inputRow = new QHBoxLayout;
    m_tiCountdown = FramedInput::digits(m_boxStack, 150, inputRow);
    m_tiCountdown->parentWidget()->setFixedSize(150, 30);
    m_tiCountdown->setObjectName(QStringLiteral("tiCountdown"));
    inputPage->addLayout(inputRow);

    // Page 1: the result, or the countdown while it runs (numbers only in these rich texts).
    auto *countingPage = centredPage<QVBoxLayout>(m_boxStack);
    m_lblStack = new QStackedWidget(m_boxStack);
    m_lblStack->setFixedHeight(25);
    countingPage->addWidget(m_lblStack);
    m_lblResult = label(m_lblStack, Qt::RichText);
    m_lblResult->setObjectName(QStringLiteral("lblResult"));
    centredPage<QHBoxLayout>(m_lblStack)->addWidget(m_lblResult);
    m_countdownLabel = label(m_lblStack, Qt::RichText);
    centredPage<QHBoxLayout>(m_lblStack)->addWidget(m_countdownLabel);

    // Page 2: somebody else's roll call, with the caller's name as plain text.
    // A long name ends in an ellipsis rather than running past the box.
    m_busyLabel = new ElidedLabel(m_boxStack);
    m_busyLabel->setTextFormat(Qt::PlainText);
    StyleClass::set(m_busyLabel, QStringLiteral("plainText"));
    m_busyLabel->setMaximumWidth(int(283 * 0.9) - 10);
    centredPage<QHBoxLayout>(m_boxStack)->addWidget(m_busyLabel);

    auto *lower = new QWidget(bodyBox);
    lower->setFixedHeight(50);
    auto *lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    m_btnStack = new QStackedWidget(lower);
    lowerLayout->addWidget(m_btnStack);
    column->addWidget(lower);
    // Page 0 holds both own buttons, of which follow() shows one at a time; page 1 holds the stop
    // button for somebody else's roll call.
    auto *ownButtons = centredPage<QHBoxLayout>(m_btnStack);
    ownButtons->setContentsMargins(2, 0, 2, 0);
    ownButtons->setSpacing(8);
    m_btnRollcall = new UIButton(m_btnStack);
    m_btnRollcall->setObjectName(QStringLiteral("btnRollcall"));
    m_btnSaveing = new UIButton(m_btnStack);
    m_btnSaveing->setObjectName(QStringLiteral("btnSaveing"));
    m_btnSaveing->setMw(120);
    ownButtons->addWidget(m_btnRollcall);
    ownButtons->addWidget(m_btnSaveing);
    m_sRollcall = new UIButton(m_btnStack);
    m_sRollcall->setObjectName(QStringLiteral("sRollcall"));
    centredPage<QHBoxLayout>(m_btnStack)->addWidget(m_sRollcall);

    // One button both starts and stops; the model's flag decides which, and follow() picks the
    // button's text from the same flag.
    connect(m_btnRollcall, &UIButton::clicked, this, [this] {
        if (model()->rollcallFlag())
            stopRollcall();
        else
            startRollcall();
    });
    // The name is checked again here because there is nothing to fetch until the model has
    // received a file name.
    connect(m_btnSaveing, &UIButton::clicked, this, [this] {
        if (!model()->rollcallFileName().isEmpty())
            downloadRollcall(model()->rollcallFileName());
    });
    connect(m_sRollcall, &UIButton::clicked, this, &UIRollcallInfoWin::stopRollcall);

    // The bindings cover the model values follow() reads for its pages and totals. The countdown
    // and the enabled state are no model values, so their setters call follow() themselves.
    ViewBinding::onLang(this, [this] { follow(); });
    ViewBinding::onModel(this, {QStringLiteral("rollcallFlag"), QStringLiteral("rollcallTotal"),
                                QStringLiteral("rollcallSignTotal"), QStringLiteral("rollcallFileName")},
                         [this] { follow(); });
    ViewBinding::onRoom(this, {QStringLiteral("rollcallID"), QStringLiteral("rollcallName")}, [this] { follow(); });
    ViewBinding::onUser(this, {QStringLiteral("id")}, [this] { follow(); });
}

void UIRollcallInfoWin::follow()
{
    const auto *m = model();
    const QString caller = rollcallID();
    // Somebody else's roll call takes precedence over the own flag: it selects the busy page and
    // the lone stop button even if rollcallFlag is set.
    const bool others = !caller.isEmpty() && caller != selfId();
    m_boxStack->setCurrentIndex(others ? 2 : m->rollcallFlag() ? 1 : 0);
    // At 0 the countdown gives way to the result label, which shows the counting text until a
    // total above 0 arrives.
    m_lblStack->setCurrentIndex(m_signCountdown > 0 ? 1 : 0);
    m_btnStack->setCurrentIndex(others ? 1 : 0);

    m_lengthLabel->setText(text(QStringLiteral("UIRollcallInfoWin_RollcallLength")));
    const int total = m->rollcallTotal();
    // The second number is the difference: a total of 30 with 27 signed gives 30 and 3.
    m_lblResult->setText(total <= 0 ? text(QStringLiteral("UIRollcallInfoWin_CountingResult"))
                                    : text(QStringLiteral("UIRollcallInfoWin_Result"),
                                           {total, total - m->rollcallSignTotal()}));
    m_countdownLabel->setText(text(QStringLiteral("UIRollcallInfoWin_CountdownInfo"), {m_signCountdown}));
    const auto room = m->currentRoom();
    m_busyLabel->setText(text(QStringLiteral("UIRollcallInfoWin_Rollcalling"), {room ? room->rollcallName() : QString()}));

    m_btnRollcall->setText(text(m->rollcallFlag() ? QStringLiteral("UIRollcallInfoWin_StopRollcall")
                                                  : QStringLiteral("UIRollcallInfoWin_StartRollcall")));
    // Exactly one of the two buttons shows: start/stop while the roll call can still be operated,
    // the sheet button once it has ended. The latter stays disabled until the model has a file
    // name.
    m_btnRollcall->setVisible(m_rollcallEnabled);
    m_btnSaveing->setVisible(!m_rollcallEnabled);
    const bool sheet = !m->rollcallFileName().isEmpty();
    m_btnSaveing->setE(sheet);
    m_btnSaveing->setText(text(sheet ? QStringLiteral("UIRollcallInfoWin_DownloadRollcall")
                                     : QStringLiteral("UIRollcallInfoWin_CreateingRollcall")));
    m_sRollcall->setText(text(QStringLiteral("UIRollcallInfoWin_StopRollcall")));
}

void UIRollcallInfoWin::setSignCountdown(int value)
{
    m_signCountdown = value;
    follow();
}

// False marks that the end was sent or the result has come in. close() relies on this to avoid a
// second end event.
void UIRollcallInfoWin::setRollcallEnabled(bool enabled)
{
    m_rollcallEnabled = enabled;
    m_btnRollcall->setE(enabled);
    follow();
}

UIRollcallInfoWin *UIRollcallInfoWin::show(QWidget *parent)
{
    UIRollcallInfoWin *window = open(parent);
    // The own roll call, running or waiting for its sheet, stays as it is: a reset here would
    // offer a second start while the first still counts, or lose the totals.
    if (!model()->rollcallFlag())
        resetWin();
    window->bringToFront();
    return window;
}

void UIRollcallInfoWin::close(bool flag)
{
    UIRollcallInfoWin *window = win();
    if (!window)
        return;
    // The countdown's own end (or the stop button) has already sent the end: never twice.
    const bool endSent = !window->m_rollcallEnabled;
    window->hide();
    // This sets m_rollcallEnabled back to true, which is why endSent had to be read beforehand.
    resetWin();
    window->stopCountdownTimer();
    // The reset leaves the room's rollcallID alone, so ownership can still be tested here.
    // stopRollcall() disables the window again; with the flag now false, the next show() resets
    // it.
    if (flag && !endSent && !rollcallID().isEmpty() && rollcallID() == selfId())
        window->stopRollcall();
}

// Leaves the countdown and its timer untouched; close() stops those separately. Does nothing when
// no window exists.
void UIRollcallInfoWin::resetWin()
{
    UIRollcallInfoWin *window = win();
    if (!window)
        return;
    window->setRollcallEnabled(true);
    auto *m = model();
    m->setRollcallFileName(QStringLiteral(""));
    m->setRollcallTotal(0);
    m->setRollcallSignTotal(0);
    window->m_tiCountdown->clear();
    m->setRollcallFlag(false);
}

void UIRollcallInfoWin::startRollcall()
{
    if (m_countdownTimer)
        return;     // the own roll call already counts: no second start
    if (m_tiCountdown->text().isEmpty()) {
        UIAlert::showAlert(text(QStringLiteral("UIRollcallInfoWin_InputCountdown")), 2, true, false);
        return;
    }
    // Digits only, but as many as typed: the value is cut to the longest countdown rather than
    // wrapped into a negative or tiny one.
    const double typed = m_tiCountdown->text().toDouble();
    // Typing 100000 gives 86400, and 0 stays 0. The value must be set before the event is built,
    // which sends the clamped number and not the typed one.
    setSignCountdown(int(std::clamp(typed, 0.0, double(kLongestCountdown))));
    auto *m = model();
    m->setRollcallFlag(true);
    // Totals of an earlier roll call would otherwise show as this one's result when the countdown
    // reaches 0.
    m->setRollcallTotal(0);
    m->setRollcallSignTotal(0);
    auto start = std::make_shared<RollcallEvent>(RollcallEvent::SEND_ROLLCALL_EVENT);
    start->sendUserID = selfId();
    start->sendUserName = m->currentUser() ? m->currentUser()->name() : QString();
    start->countdown = m_signCountdown;
    dispatch(start);
    startCountdownTimer();
}

void UIRollcallInfoWin::startCountdownTimer()
{
    if (m_countdownTimer)
        return;
    m_countdownTimer = new platform::device::Timer(1000, false, this);
    connect(m_countdownTimer, &platform::device::Timer::timeout, this, &UIRollcallInfoWin::countdownHandle);
    m_countdownTimer->start();
}

// Zero is shown for one tick before the end: starting from 3, the ticks give 2, 1, 0, and the
// fourth stops the roll call.
void UIRollcallInfoWin::countdownHandle()
{
    if (m_signCountdown <= 0)
        stopRollcall();
    else
        setSignCountdown(m_signCountdown - 1);
}

void UIRollcallInfoWin::stopCountdownTimer()
{
    setSignCountdown(0);
    delete m_countdownTimer;
    // The null pointer doubles as the "not counting" mark that startRollcall() and
    // startCountdownTimer() test; left set, it would block the next start.
    m_countdownTimer = nullptr;
}

// Serves the own roll call and somebody else's alike; the event names the current user as sender,
// not the caller. With no countdown running, stopping the timer merely sets the count to 0.
// rollcallFlag is left as it is, so an own roll call stays on the result page.
void UIRollcallInfoWin::stopRollcall()
{
    setRollcallEnabled(false);
    auto end = std::make_shared<RollcallEvent>(RollcallEvent::END_ROLLCALL_EVENT);
    end->sendUserID = selfId();
    dispatch(end);
    stopCountdownTimer();
}

void UIRollcallInfoWin::createRollcall()
{
    auto *m = model();
    // The set flag keeps the result page up and stops show() from resetting the totals when the
    // window is opened later.
    m->setRollcallFlag(true);
    setRollcallEnabled(false);
    const int total = m->rollcallTotal();
    auto save = std::make_shared<RollcallEvent>(RollcallEvent::SAVE_ROLLCALL_EVENT);
    save->sendUserID = selfId();
    save->result = text(QStringLiteral("UIRollcallInfoWin_RollcallResult"), {total, total - m->rollcallSignTotal()});
    save->signTimeTitle = text(QStringLiteral("UIRollcallInfoWin_SignTimeTitle"));
    save->accountTitle = text(QStringLiteral("UIRollcallInfoWin_AccountTitle"));
    save->nameTitle = text(QStringLiteral("UIRollcallInfoWin_NameTitle"));
    // The texts travel in the event already in the user's language, with the same two numbers as
    // the result label: total and total minus signed.
    dispatch(save);
}

QString UIRollcallInfoWin::sheetAddress(const QString &servlet, const QString &roomName, const QString &fileName,
                                        const QString &rollcallWord, double random, QString *title)
{
    // Only the first "rollcall" is removed. For "rollcall_305_01.xls" that leaves "_305_01.xls";
    // cutting six characters gives "_305_", and with the word "Call" the title is "Call_305_.xls".
    // The title pointer is written unconditionally and must not be null.
    QString middle = fileName;
    if (const qsizetype at = middle.indexOf(QLatin1String("rollcall")); at >= 0)
        middle.remove(at, 8);
    // The file name's last six characters (its ending) are cut; a shorter name leaves nothing.
    *title = rollcallWord + middle.left(std::max<qsizetype>(0, middle.size() - 6)) + QStringLiteral(".xls");
    const QString base = QvliveConfigIntake::servletBase(servlet);
    // The sheet's title goes encoded twice, as the web application decodes it twice; the file
    // name, which comes from the server, is encoded once so that it stays one query value.
    return base + QStringLiteral("Excel?fileTitle=") + uriComponent(uriComponent(roomName + QLatin1Char('_') + *title))
           + QStringLiteral("&fileName=") + uriComponent(fileName) + QStringLiteral("&rnd=")
           + StringUtil::randomText(random);
}

void UIRollcallInfoWin::downloadRollcall(const QString &fileName)
{
    auto *m = model();
    const QString roomName = m->currentRoom() ? m->currentRoom()->roomName() : QString();
    QString title;
    // Address and title are complete before the window closes, because close() clears the file
    // name in the model.
    const QString address = sheetAddress(m->httpServlet(), roomName, fileName, text(QStringLiteral("UIRollcallInfoWin_Rollcall")),
                                         QRandomGenerator::global()->generateDouble(), &title);
    // The download proposes only a plain file name, whatever the room's name holds.
    if (m->currentPlatform() == QLatin1String("1"))
        m->downloadUrl(address, roomName + QLatin1Char('_') + title, QStringLiteral("_blank"));
    else
        RequestUtil::forwardURL(address, platform::Value::null(), QStringLiteral("GET"), QStringLiteral("_blank"));
    if (isShown())
        close(true);
}
