#include "common/WindowTitleBar.h"

#include "assets/EmbedUtil.h"
#include "common/ImageFillBox.h"
#include "skins/StyleClass.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

WindowTitleBar::WindowTitleBar(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(38);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *left = new ImageFillBox(EmbedUtil::WIN_HEAD_LEFT, this);
    left->setFixedWidth(1);
    auto *middle = new ImageFillBox(EmbedUtil::WIN_HEAD_CENTER, this);
    auto *right = new ImageFillBox(EmbedUtil::WIN_HEAD_RIGHT, this);
    right->setFixedWidth(1);
    row->addWidget(left);
    row->addWidget(middle, 1);
    row->addWidget(right);
    m_strip = new QHBoxLayout(middle);
    m_strip->setContentsMargins(10, 0, 5, 0);
    m_strip->setSpacing(0);
    m_headBox = new QWidget(middle);
    auto *headRow = new QHBoxLayout(m_headBox);
    headRow->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(m_headBox);
    m_title->setTextFormat(Qt::PlainText);
    StyleClass::set(m_title, QStringLiteral("headTitle"));
    auto *shadow = new QGraphicsDropShadowEffect(m_title);
    shadow->setOffset(0, 1);
    shadow->setBlurRadius(0);
    m_title->setGraphicsEffect(shadow);
    setShadowColour(0);
    headRow->addWidget(m_title, 0, Qt::AlignCenter);
    m_strip->addWidget(m_headBox, 1);
}

void WindowTitleBar::setShadowColour(double rgb)
{
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(m_title->graphicsEffect());
    if (!shadow)
        return;
    QColor colour = QColor::fromRgb(std::isfinite(rgb) && rgb >= 0 ? QRgb(quint32(rgb) & 0xFFFFFF) : 0);
    colour.setAlphaF(0.75);
    shadow->setColor(colour);
}
