/*
 * Runs a countdown in one reused window. show() opens the window and starts a one-second timer;
 * each tick goes through setListenTime, and at zero close(false) ends the session if the room's
 * listenFlag is 1. close(true) only stops the timer and hides the window.
 */
#include "view/listen/UIListeningWin.h"

#include "framework/RootViewStack.h"
#include "platform/device/Timer.h"
#include "skins/StyleClass.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "vo/Room.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

UIListeningWin::UIListeningWin(QWidget *parent)
    : ToolWindow(QStringLiteral("UIListeningWin_Title"), kDefaultWidth, parent, Top::CentredNotAbove, Fill::White)
{
    setFixedHeight(kDefaultHeight);
    m_listenTimeInt = new platform::device::Timer(1000, false, this);
    connect(m_listenTimeInt, &platform::device::Timer::timeout, this, &UIListeningWin::listenTimeIntervalHandler);

    auto *bodyBox = new QWidget(this);
    auto *column = new QVBoxLayout(bodyBox);
    column->setContentsMargins(10, 20, 10, 0);
    column->setSpacing(0);
    body()->addWidget(bodyBox);
    body()->addStretch(1);
    auto *note = new QFrame(bodyBox);
    StyleClass::set(note, QStringLiteral("noteBox"));
    auto *noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(0, 4, 0, 4);
    m_tipText = new QLabel(note);
    m_tipText->setObjectName(QStringLiteral("tipText"));
    m_tipText->setTextFormat(Qt::RichText);     // the language's text; the seconds are a number
    m_tipText->setWordWrap(true);
    m_tipText->setAlignment(Qt::AlignCenter);
    m_tipText->setFixedWidth(kDefaultWidth - 40);
    StyleClass::set(m_tipText, QStringLiteral("lw warningText"));
    // Stretches rather than an alignment: a long text then gets the lines it needs.
    noteRow->addStretch(1);
    noteRow->addWidget(m_tipText);
    noteRow->addStretch(1);
    column->addWidget(note);

    // Setting the same seconds again rewrites the text in the new language and fits its height.
    ViewBinding::onLang(this, [this] { setListenTime(m_listenTime); });
}

void UIListeningWin::setListenTime(int seconds)
{
    m_listenTime = seconds;
    m_tipText->setText(ViewSupport::text(QStringLiteral("UIListeningWin_Tip"), {seconds}));
    // The box grows with the lines a long text wraps into.
    m_tipText->setMinimumHeight(m_tipText->heightForWidth(m_tipText->width()));
}

UIListeningWin *UIListeningWin::show(int listenTime, QWidget *parent)
{
    // Has to be read before open(), which creates the window when there is none.
    const bool made = win() != nullptr;
    UIListeningWin *window = open(parent);
    // The first position is stored once, so later calls bring the window back there even after it
    // was dragged.
    if (!made)
        window->m_home = window->pos();
    window->setListenTime(listenTime);
    window->m_listenTimeInt->start();       // a running countdown starts again from here
    window->bringToFront();
    window->setFixedSize(kDefaultWidth, kDefaultHeight);
    window->move(window->m_home);
    return window;
}

bool UIListeningWin::counting() const
{
    return m_listenTimeInt->isActive();
}

void UIListeningWin::listenTimeIntervalHandler()
{
    // A time already run out (however far below zero the room's value was) counts no further.
    setListenTime(std::max(m_listenTime, 1) - 1);
    if (m_listenTime < 1) {
        m_listenTimeInt->stop();
        close(false);
    }
}

void UIListeningWin::close(bool flag)
{
    UIListeningWin *window = win();
    if (!window)
        return;
    auto *model = ViewSupport::model();
    const auto room = model->currentRoom();
    if (!flag && room && room->listenFlag() == 1) {
        // Cleared before the disconnect, so anything that reacts to it already finds reconnecting
        // switched off.
        model->setReconnectFlag(false);
        model->disconnect(QStringLiteral("UIListeningWin"));
        // The message and notice are set before the switch, so the error view can read them as
        // soon as it is built.
        model->setRed5ConnectError(ViewSupport::text(QStringLiteral("UIListeningWin_Exit")));
        model->setRed5ConnectNotice(true);
        RootViewStack::show(model->uiMain(), int(QvliveModelLocator::STATE_VIEW_CONNECTERROR()));
    }
    // Reached with either flag. The window is hidden and not deleted here, so show() can use it
    // again.
    window->m_listenTimeInt->stop();
    window->hide();
}
