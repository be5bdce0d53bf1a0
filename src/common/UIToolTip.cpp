#include "common/UIToolTip.h"

#include "skins/StyleClass.h"

#include <QHBoxLayout>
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
    m_label = new UIToolTipText(m_box);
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
    // Measured in the font the tip paints in: the style sheet gives it only when it polishes the
    // tip, which otherwise happens as it shows, after this size is fixed.
    ensurePolished();
    m_label->setText(m_text);
    m_label->setFixedSize(m_label->fittedSize(maxTextWidth()));
    // Hidden widgets keep their cached size hints: refresh them up the chain.
    m_box->layout()->invalidate();
    m_box->updateGeometry();
    layout()->invalidate();
    adjustSize();
}
