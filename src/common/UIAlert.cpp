#include "common/UIAlert.h"

#include "assets/EmbedUtil.h"
#include "common/IcoTool.h"
#include "common/PopUpManager.h"
#include "common/ResizeManagerUtil.h"
#include "common/RoomFacts.h"
#include "common/RoundedFrame.h"
#include "common/UIButton.h"
#include "common/UIText.h"
#include "common/WindowTitleBar.h"
#include "platform/binding/Binding.h"
#include "platform/device/Timer.h"
#include "skins/AppSkinStyle.h"
#include "skins/QVCheckBoxSkin.h"
#include "skins/StyleClass.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

CLASSROOM_STATIC_PROPERTY_TABLE(UIAlert, UIALERT_PROPERTIES)

QPointer<UIAlert> UIAlert::s_win;
UIAlert::Callback UIAlert::s_yesResult;
UIAlert::Callback UIAlert::s_noResult;
bool UIAlert::s_answeredNo = false;
const AssetImage *UIAlert::s_ico = nullptr;

UIAlert::UIAlert() : QFrame(nullptr), m_autoClose(std::make_unique<platform::device::Timer>(0, true))
{
    StyleClass::set(this, QStringLiteral("resizeBox alertFrame"));
    setMinimumSize(250, 180);
    setMaximumWidth(600);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *titleBar = new WindowTitleBar(this);
    titleBar->titleLabel()->setGraphicsEffect(nullptr);      // the alert's title has no shadow
    m_headBox = titleBar->headBox();
    m_ssLabel = titleBar->titleLabel();
    m_closeArea = titleBar->addCloseBox();
    QSizePolicy keepRoom = m_closeArea->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);       // hidden, the close area keeps its 40 pixels
    m_closeArea->setSizePolicy(keepRoom);
    m_imgClose = titleBar->closeImage();
    connect(titleBar, &WindowTitleBar::closeClicked, this, [] { UIAlert::close(); });
    // Escape is the close area where the box has one (no answer, as its click), else the
    // second button; a box with neither keeps Escape from what lies beneath.
    PopUpManager::closeOnEscape(this, [this] {
        if (!m_closeArea->isHidden())
            UIAlert::close();
        else if (!m_btnClose->isHidden())
            UIAlert::no();
    });
    column->addWidget(titleBar);

    auto *body = new QWidget(this);
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 10, 0, 0);
    bodyColumn->setSpacing(0);
    auto *content = new QWidget(body);
    auto *contentRow = new QHBoxLayout(content);
    contentRow->setContentsMargins(20, 0, 20, 0);
    contentRow->setSpacing(8);
    contentRow->addStretch();
    m_icon = new QLabel(content);
    contentRow->addWidget(m_icon);
    m_message = new QLabel(content);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    StyleClass::set(m_message, QStringLiteral("lw"));
    m_message->installEventFilter(this);
    contentRow->addWidget(m_message);
    contentRow->addStretch();
    bodyColumn->addWidget(content, 1);
    // Under the message, with the message's margins; the row takes no room while it is hidden.
    auto *rememberRow = new QWidget(body);
    auto *rememberLine = new QHBoxLayout(rememberRow);
    rememberLine->setContentsMargins(20, 8, 20, 0);
    m_remember = new QCheckBox(rememberRow);
    m_remember->setObjectName(QStringLiteral("rememberBox"));
    // Drawn as the room's other check boxes are.
    AppSkinStyle::dress(m_remember, QVCheckBoxSkin::kClassName);
    StyleClass::set(m_remember, QStringLiteral("lw"));
    rememberLine->addStretch();
    rememberLine->addWidget(m_remember);
    rememberLine->addStretch();
    rememberRow->hide();
    bodyColumn->addWidget(rememberRow);
    auto *buttons = new QWidget(body);
    buttons->setFixedHeight(60);
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(2, 0, 2, 0);
    buttonRow->setSpacing(8);
    buttonRow->addStretch();
    m_btnOk = new UIButton(buttons);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnClose = new UIButton(buttons);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    buttonRow->addWidget(m_btnOk);
    buttonRow->addWidget(m_btnClose);
    buttonRow->addStretch();
    bodyColumn->addWidget(buttons);
    column->addWidget(body, 1);

    // The answers take the keyboard when the box is given it, and Tab; a click leaves it.
    for (UIButton *button : {m_btnOk, m_btnClose})
        button->setFocusPolicy(Qt::TabFocus);
    m_remember->setFocusPolicy(Qt::TabFocus);
    connect(m_btnOk, &UIButton::clicked, this, [] { UIAlert::ok(); });
    connect(m_btnClose, &UIButton::clicked, this, [] { UIAlert::no(); });
    connect(m_autoClose.get(), &platform::device::Timer::timeout, this, [] { UIAlert::close(); });
    bindViews();
}

void UIAlert::bindViews()
{
    using platform::binding::bind;
    auto &source = staticEventDispatcher();
    bind(source, QStringLiteral("msg"), this, [this](const QVariant &v) {
        m_message->setText(v.toString());
        fitMessage();
    });
    bind(source, QStringLiteral("subject"), this, [this](const QVariant &v) { m_ssLabel->setText(v.toString()); });
    bind(source, QStringLiteral("yesLabel"), this, [this](const QVariant &v) { m_btnOk->setText(v.toString()); });
    bind(source, QStringLiteral("noLabel"), this, [this](const QVariant &v) { m_btnClose->setText(v.toString()); });
    bind(source, QStringLiteral("cancelFlag"), this, [this](const QVariant &v) { m_btnClose->setVisible(v.toBool()); });
    bind(source, QStringLiteral("closeFlag"), this, [this](const QVariant &v) { m_closeArea->setVisible(v.toBool()); });
    bind(source, QStringLiteral("rememberLabel"), this, [this](const QVariant &v) {
        m_remember->setText(v.toString());
        m_remember->setChecked(false);
        m_remember->parentWidget()->setVisible(!v.toString().isEmpty());
    });
}

void UIAlert::fitMessage()
{
    // A wrapping label would guess a narrow column of its own: the message takes its natural
    // one-line width and wraps only beyond the most it may take. Run again whenever the style
    // sheet gives the message its font, and the box fits its content again.
    const int natural = m_message->fontMetrics().size(0, m_message->text()).width();
    m_message->setFixedWidth(qBound(1, natural, kMessageMaxWidth));
    // The widgets between the message and the box cache their size hints, and their layouts
    // place children only when the event loop gets to them: refresh both now, so that the box
    // fits the new width at once.
    QList<QLayout *> layouts;
    for (QWidget *w = m_message->parentWidget(); w != this; w = w->parentWidget()) {
        w->updateGeometry();
        layouts.prepend(w->layout());
    }
    adjustSize();
    for (QLayout *layout : std::as_const(layouts))
        layout->activate();
}

void UIAlert::place(QWidget *parentView)
{
    const RoomFacts &room = RoomFacts::current();
    const int offset = room.currentPlatform() == QLatin1String("1") && room.roomWidth() == room.loginWidth()
                           ? 30 : 0;
    QWidget *stage = parentView ? parentView->window() : nullptr;
    const double W = stage && stage->width() != 0 ? stage->width() : room.roomWidth();
    const double H = stage && stage->height() != 0 ? stage->height() : room.roomHeight();
    const auto half = [](double v) { return std::isfinite(v) ? std::trunc(v * 0.5) : 0.0; };
    adjustSize();
    move(int(half(W - width())) - offset, int(half(H - height())) - offset);
}

UIAlert *UIAlert::show(const QString &msg, const QString &subject, Callback yesResult, Callback noResult,
                       const AssetImage *ico, int autoCloseSeconds, const QString &yesLabel, const QString &noLabel,
                       bool cancelFlag, bool closeFlag, bool modal, QWidget *parent)
{
    const bool created = !s_win;
    QWidget *parentView = parent ? parent : PopUpManager::application();
    if (!created) {
        s_win->QFrame::show();
    } else {
        s_win = new UIAlert;
        PopUpManager::addPopUp(s_win, parentView, modal);
        auto *manager = new ResizeManagerUtil(s_win);
        manager->disableResize(s_win, s_win->m_headBox);
    }
    if (!msg.isNull())
        setMsg(msg);
    setSubject(subject.isEmpty() ? UIText::get(QStringLiteral("Public_SystemInfo")) : subject);
    // A new message drops the callbacks of the one it replaces without running them.
    s_yesResult = std::move(yesResult);
    s_noResult = std::move(noResult);
    s_ico = ico ? ico : &IcoTool::ICO_INFO_ALERT();
    s_win->m_icon->setPixmap(s_ico->pixmap());
    setYesLabel(yesLabel.isNull() ? UIText::get(QStringLiteral("Public_Confirm")) : yesLabel);
    setNoLabel(noLabel.isNull() ? UIText::get(QStringLiteral("Public_Cancel")) : noLabel);
    setCancelFlag(cancelFlag);
    setCloseFlag(closeFlag);
    setRememberLabel(QString());
    s_win->m_remember->setChecked(false);
    // The icon and the buttons may have changed size too.
    s_win->fitMessage();
    // Centred once, on the size of its first content; later showings keep the place the user
    // may have dragged it to.
    if (created)
        s_win->place(parentView);
    s_win->m_autoClose->stop();
    if (autoCloseSeconds >= 1)
        s_win->m_autoClose->start(autoCloseSeconds * 1000);
    PopUpManager::bringToFront(s_win);
    return s_win;
}

void UIAlert::showAlert(const QString &msg, int autoCloseSeconds, bool closeFlag, bool modal)
{
    show(msg, QString(), {}, {}, &IcoTool::ICO_INFO_ALERT(), autoCloseSeconds, QString(), QString(), false, closeFlag, modal);
}

void UIAlert::showSuccess(const QString &msg, int autoCloseSeconds, bool closeFlag, bool modal)
{
    show(msg, QString(), {}, {}, &IcoTool::ICO_INFO_SUCC(), autoCloseSeconds, QString(), QString(), false, closeFlag, modal);
}

void UIAlert::showFail(const QString &msg, int autoCloseSeconds, bool closeFlag, bool modal)
{
    show(msg, QString(), {}, {}, &IcoTool::ICO_INFO_FAILED(), autoCloseSeconds, QString(), QString(), false, closeFlag, modal);
}

void UIAlert::showYesAndNo(const QString &msg, const QString &subject, Callback yesResult, Callback noResult,
                           int autoCloseSeconds, bool closeFlag, bool modal)
{
    show(msg, subject, std::move(yesResult), std::move(noResult), &IcoTool::ICO_INFO_QUES(), autoCloseSeconds,
         UIText::get(QStringLiteral("Public_Yes")), UIText::get(QStringLiteral("Public_No")), true, closeFlag, modal);
}

void UIAlert::offerToRemember(const QString &label)
{
    if (!isShowing())
        return;
    setRememberLabel(label);
    s_win->m_remember->setChecked(false);
    s_win->fitMessage();
}

bool UIAlert::remembered()
{
    return s_win && !s_win->m_remember->parentWidget()->isHidden() && s_win->m_remember->isChecked();
}

bool UIAlert::isShowing()
{
    return s_win && !s_win->isHidden();
}

void UIAlert::close()
{
    if (!isShowing())
        return;     // a hidden box has been answered already
    s_win->m_autoClose->stop();
    // The answer is taken before the box hides: the keyboard going back where it was may show
    // another message, which would drop it. Hidden first: the callback may show the next one.
    Callback answer = std::exchange(s_noResult, {});
    s_yesResult = {};
    s_win->hideBox();
    if (answer)
        answer();
}

void UIAlert::no()
{
    s_answeredNo = true;
    close();
    s_answeredNo = false;
}

bool UIAlert::answered()
{
    return s_answeredNo;
}

void UIAlert::ok()
{
    if (!isShowing())
        return;
    s_win->m_autoClose->stop();
    Callback answer = std::exchange(s_yesResult, {});
    s_noResult = {};
    s_win->hideBox();
    if (answer)
        answer();
}

void UIAlert::takeKeyboard()
{
    if (!isShowing())
        return;
    QWidget *holder = s_win->window()->focusWidget();
    if (holder != s_win && !s_win->isAncestorOf(holder))
        s_win->m_keyboardBefore = holder;
    s_win->setFocusPolicy(Qt::StrongFocus);
    if (!s_win->m_btnOk->isHidden())
        s_win->m_btnOk->setFocus(Qt::PopupFocusReason);
    else
        s_win->setFocus(Qt::PopupFocusReason);
}

bool UIAlert::focusNextPrevChild(bool next)
{
    // Tab stays in the box: round its answers and its box, never onto the room beneath.
    QList<QWidget *> stops;
    for (QWidget *stop : {static_cast<QWidget *>(m_btnOk), static_cast<QWidget *>(m_btnClose), static_cast<QWidget *>(m_remember)})
        if (stop->isVisibleTo(this) && stop->isEnabled())
            stops << stop;
    if (stops.isEmpty())
        return true;
    const qsizetype at = stops.indexOf(window()->focusWidget());
    const qsizetype count = stops.size();
    const qsizetype to = at < 0 ? 0 : (at + (next ? 1 : count - 1)) % count;
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void UIAlert::hideBox()
{
    QWidget *holder = window()->focusWidget();
    const bool holdsKeyboard = holder == this || isAncestorOf(holder);
    hide();
    setFocusPolicy(Qt::NoFocus);
    const QPointer<QWidget> before = std::exchange(m_keyboardBefore, nullptr);
    if (holdsKeyboard && before && before->isVisible() && before->isEnabled())
        before->setFocus(Qt::PopupFocusReason);
}

void UIAlert::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(event->modifiers() & ~Qt::KeypadModifier)) {
        event->accept();
        ok();
        return;
    }
    QFrame::keyPressEvent(event);
}

bool UIAlert::autoClosePending() const
{
    return m_autoClose->isActive();
}

void UIAlert::destroyForTesting()
{
    delete s_win.data();
    s_win = nullptr;
    s_yesResult = {};
    s_noResult = {};
    s_ico = nullptr;
    setMsg(QString());
    setSubject(QString());
    setYesLabel(QString());
    setNoLabel(QString());
    setCancelFlag(false);
    setCloseFlag(false);
    setRememberLabel(QString());
}

bool UIAlert::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_message && event->type() == QEvent::FontChange)
        fitMessage();
    return false;
}

void UIAlert::paintEvent(QPaintEvent *)
{
    // The box draws its own frame.
    RoundedFrame::paint(this, m_frameColour, m_fillColour);
}
