#include "common/UIToolTip.h"

#include "skins/StyleClass.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

UIToolTip::UIToolTip(QWidget *parent) : QFrame(parent)
{
    setMinimumHeight(24);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    m_box = new QFrame(this);
    m_box->setAttribute(Qt::WA_StyledBackground);
    StyleClass::set(m_box, QStringLiteral("bgGradient tipBox"));
    auto *inner = new QVBoxLayout(m_box);
    inner->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(m_box);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    StyleClass::set(m_label, QStringLiteral("toolTipText"));
    inner->addWidget(m_label, 0, Qt::AlignVCenter);
    outer->addWidget(m_box);
    relayout();
}

void UIToolTip::setText(const QString &text)
{
    m_text = text;
    relayout();
}

void UIToolTip::setMw(double maxWidth)
{
    m_mw = maxWidth;
    relayout();
}

int UIToolTip::maxTextWidth() const
{
    return m_mw > 0 ? int(m_mw) : 500;
}

void UIToolTip::relayout()
{
    m_label->setText(m_text);
    const int natural = m_label->fontMetrics().horizontalAdvance(m_text);
    m_label->setFixedWidth(qMax(0, qMin(natural, maxTextWidth())));
    m_label->setFixedHeight(m_label->heightForWidth(m_label->width()) > 0 ? m_label->heightForWidth(m_label->width())
                                                                          : m_label->sizeHint().height());
    // Hidden widgets keep their cached size hints: refresh them up the chain.
    m_box->layout()->invalidate();
    m_box->updateGeometry();
    layout()->invalidate();
    adjustSize();
}

