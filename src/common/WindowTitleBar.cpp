/*
 * Builds a title bar from three image pieces and puts everything a window shows in it on the
 * middle one. The constructor makes the strip layout and the title box; the close box is added on
 * request to the same strip, after the title. Once it exists, its enter and leave events come
 * through the event filter to swap the picture, while its clicks go out as closeClicked.
 */
#include "common/WindowTitleBar.h"

#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "common/ColourNumber.h"
#include "common/ImageFillBox.h"
#include "skins/StyleClass.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

WindowTitleBar::WindowTitleBar(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *left = new ImageFillBox(EmbedUtil::WIN_HEAD_LEFT, this);
    left->setFixedWidth(1);
    auto *middle = new ImageFillBox(EmbedUtil::WIN_HEAD_CENTER, this);
    auto *right = new ImageFillBox(EmbedUtil::WIN_HEAD_RIGHT, this);
    right->setFixedWidth(1);
    row->addWidget(left);
    // Only the middle stretches: in a 500-pixel bar it gets 498, and the strip's margins leave 483
    // for the title and buttons.
    row->addWidget(middle, 1);
    row->addWidget(right);
    m_strip = new QHBoxLayout(middle);
    m_strip->setContentsMargins(10, 0, 5, 0);
    m_strip->setSpacing(0);
    m_headBox = new QWidget(middle);
    auto *headRow = new QHBoxLayout(m_headBox);
    headRow->setContentsMargins(0, 0, 0, 0);
    // A title is never shortened: the language tables word it to fit its window.
    m_title = new QLabel(m_headBox);
    m_title->setTextFormat(Qt::PlainText);
    StyleClass::set(m_title, QStringLiteral("headTitle"));
    auto *shadow = new QGraphicsDropShadowEffect(m_title);
    shadow->setOffset(0, 1);
    shadow->setBlurRadius(0);
    m_title->setGraphicsEffect(shadow);
    // Must follow setGraphicsEffect, because the setter finds the shadow through the label and
    // does nothing without one.
    setShadowColour(0);
    headRow->addWidget(m_title, 0, Qt::AlignCenter);
    // The stretch gives the title box all spare width, which pushes widgets added later to the
    // right end.
    m_strip->addWidget(m_headBox, 1);
}

void WindowTitleBar::setShadowColour(double rgb)
{
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(m_title->graphicsEffect());
    if (!shadow)
        return;
    QColor colour = QColor::fromRgb(ColourNumber::rgbOf(rgb));
    colour.setAlphaF(0.75);
    shadow->setColor(colour);
}

QWidget *WindowTitleBar::addCloseBox()
{
    // A repeated call returns the existing box, so there is never a second one or a second click
    // connection.
    if (m_closeBox)
        return m_closeBox;
    m_closeBox = new QWidget(this);
    m_closeBox->setObjectName(QStringLiteral("closeBox"));
    m_closeBox->setFixedWidth(40);
    m_closeBox->setCursor(Qt::PointingHandCursor);
    auto *closeRow = new QHBoxLayout(m_closeBox);
    closeRow->setContentsMargins(0, 0, 0, 0);
    m_imgClose = new QLabel(m_closeBox);
    m_imgClose->setObjectName(QStringLiteral("imgClose"));
    m_imgClose->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imgClose->setPixmap(EmbedUtil::WIN_HEAD_CLOSE.pixmap());
    closeRow->addWidget(m_imgClose, 0, Qt::AlignCenter);
    m_closeBox->installEventFilter(this);
    connect(ClickRule::on(m_closeBox), &ClickRule::clicked, this, &WindowTitleBar::closeClicked);
    m_strip->addWidget(m_closeBox);
    return m_closeBox;
}

bool WindowTitleBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_closeBox) {
        if (event->type() == QEvent::Enter)
            m_imgClose->setPixmap(EmbedUtil::WIN_HEAD_CLOSE_HOVER.pixmap());
        else if (event->type() == QEvent::Leave)
            m_imgClose->setPixmap(EmbedUtil::WIN_HEAD_CLOSE.pixmap());
    }
    // The swap does not consume the event; the base's answer lets it go on to the box.
    return QWidget::eventFilter(watched, event);
}
