/*
 * Keeps at most one tip window, made by the first show() and destroyed by close(). show() sets the
 * subject and, for a new window, may start the timer whose ticks run rndShowTips(). Ticks put
 * random tips from RoomFacts in the message line until the port notice ends the rotation. sm() and
 * subject() change the texts of an existing window and do nothing without one.
 */
#include "common/UITips.h"

#include "common/PopUpManager.h"
#include "common/RoomFacts.h"
#include "common/UIText.h"
#include "platform/device/Timer.h"
#include "skins/StyleClass.h"

#include <QGuiApplication>
#include <QLabel>
#include <QRandomGenerator>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

QPointer<UITips> UITips::s_win;

UITips::UITips()
{
    StyleClass::set(this, QStringLiteral("tipsBox"));
    setFixedSize(500, 105);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignCenter);
    for (QLabel **line : {&m_tipsSubject, &m_tipsMsg}) {
        *line = new QLabel(this);
        (*line)->setTextFormat(Qt::PlainText);
        (*line)->setWordWrap(true);
        (*line)->setFixedWidth(480);
        StyleClass::set(*line, QStringLiteral("tipsText"));
        column->addWidget(*line, 0, Qt::AlignHCenter);
    }
    m_tipsSubject->setAlignment(Qt::AlignCenter);
    m_tipsMsg->setAlignment(Qt::AlignLeft);
}

UITips *UITips::show(const QString &subjectText, bool startRotation)
{
    const RoomFacts &room = RoomFacts::current();
    if (!s_win) {
        s_win = new UITips;
        PopUpManager::addPopUp(s_win, nullptr, false);
        PopUpManager::centerPopUp(s_win);
        if (room.currentPlatform() == QLatin1String("1")) {
            // Replaces the centring above with one on the primary screen's size: 1920 by 1080
            // gives x = (1920 - 500) / 2 = 710 and y = 487, the half pixel cut off.
            if (QScreen *screen = QGuiApplication::primaryScreen()) {
                const QSize s = screen->geometry().size();
                s_win->move(int((s.width() - s_win->width()) * 0.5), int((s.height() - s_win->height()) * 0.5));
            }
        }
        // Reached only for a new window, so startRotation has no effect while one exists.
        if (startRotation && !room.tipsList().isEmpty())
            s_win->startTipsTimer();
    }
    s_win->hide();
    s_win->m_tipsSubject->setText(subjectText);
    return s_win;
}

void UITips::sm(const QString &subjectText, const QString &message)
{
    if (!s_win)
        return;
    s_win->m_tipsSubject->setText(subjectText);
    s_win->m_tipsMsg->setText(message);
}

void UITips::subject(const QString &subjectText)
{
    if (s_win)
        s_win->m_tipsSubject->setText(subjectText);
}

void UITips::close()
{
    if (!s_win)
        return;
    s_win->stopTipsTimer();
    PopUpManager::removePopUp(s_win);
    delete s_win.data();
    s_win = nullptr;
}

void UITips::startTipsTimer()
{
    if (!m_timer) {
        m_timer = std::make_unique<platform::device::Timer>(4000, false);
        connect(m_timer.get(), &platform::device::Timer::timeout, this, &UITips::rndShowTips);
    }
    m_timer->start();
}

void UITips::stopTipsTimer()
{
    // Stopped from its own tick by the port notice: the timer goes once that tick is over.
    if (m_timer) {
        m_timer->stop();
        m_timer->disconnect(this);
        // Releasing the pointer makes rotating() false at once and lets startTipsTimer() build a
        // new timer.
        m_timer.release()->deleteLater();
    }
}

bool UITips::rotating() const
{
    return m_timer && m_timer->isActive();
}

void UITips::rndShowTips()
{
    const RoomFacts &room = RoomFacts::current();
    if (room.checkPortFlag()) {
        // Grows only on ticks where checkPortFlag() holds: 4, 8, 12, 16, 20. Stopping the timer
        // does not reset it; a new window starts from 0.
        m_checkPortNum += 4;
        if (m_checkPortNum == 20) {
            m_tipsMsg->setText(UIText::get(QStringLiteral("Public_CheckVideoPort")));
            stopTipsTimer();
            return;
        }
    }
    const QStringList tips = room.tipsList();
    if (tips.isEmpty())
        return;
    // generateDouble() stays below 1, so the index is in range: with 7 tips, 0.99 gives
    // floor(6.93) = 6. The same tip may come twice running.
    const int index = int(std::floor(QRandomGenerator::global()->generateDouble() * tips.size()));
    m_tipsMsg->setText(tips.value(index));
}
