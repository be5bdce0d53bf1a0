/*
 * Builds a button from a background box holding an icon row above a caption row, and swaps the
 * background as the pointer comes and goes. The child widgets let the mouse through, so the button
 * as a whole gets the clicks and hover events. Enter, leave and enabled changes all end in setting
 * one of the two pictures.
 */
#include "view/right/PanelToolButton.h"

#include "assets/AssetImage.h"
#include "common/ClickRule.h"
#include "common/ElidedLabel.h"
#include "common/ImageFillBox.h"
#include "skins/StyleClass.h"
#include "viewkit/ToolTipHost.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

// Both pictures are kept as references and must outlive the button. An icon row height above 0
// fixes that row, as with 30; a height of 0 lets it share the spare space with the stretches above
// and below.
PanelToolButton::PanelToolButton(const AssetImage &rest, const AssetImage &hover, int iconRowHeight, bool iconAtBottom,
                                 QWidget *parent)
    : QWidget(parent), m_rest(rest), m_hover(hover)
{
    connect(ClickRule::on(this), &ClickRule::clicked, this, &PanelToolButton::clicked);
    m_fill = new ImageFillBox(rest, this);
    auto *fillLayout = new QVBoxLayout(this);
    fillLayout->setContentsMargins(0, 0, 0, 0);
    fillLayout->addWidget(m_fill);
    auto *column = new QVBoxLayout(m_fill);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    m_icon = new QLabel(m_fill);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *iconRow = new QWidget(m_fill);
    iconRow->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (iconRowHeight > 0)
        iconRow->setFixedHeight(iconRowHeight);
    auto *iconLayout = new QHBoxLayout(iconRow);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(m_icon, 0, Qt::AlignHCenter | (iconAtBottom ? Qt::AlignBottom : Qt::AlignVCenter));
    column->addWidget(iconRow, iconRowHeight > 0 ? 0 : 1);
    // White text in a strong blue glow, so that it reads on any background. The buttons are 61
    // or 75 pixels wide whatever the language, and a caption is never shortened: the language
    // tables word each to fit.
    m_label = new ElidedLabel(m_fill);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setSideRoom(2);
    m_label->setElideMode(Qt::ElideNone);
    m_label->setAlignment(Qt::AlignCenter);
    ToolTipHost::install(this, ToolTipHost::textTip(0));
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    StyleClass::set(m_label, QStringLiteral("whiteText buttonGlow"));
    auto *labelRow = new QWidget(m_fill);
    labelRow->setFixedHeight(20);
    labelRow->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *labelLayout = new QHBoxLayout(labelRow);
    labelLayout->setContentsMargins(0, 0, 0, 0);
    labelLayout->addWidget(m_label, 0, Qt::AlignCenter);
    column->addWidget(labelRow);
    column->addStretch(1);
}

// The signal goes out even from a disabled button, so a listener still learns of the pointer; only
// the picture change depends on the enabled state.
void PanelToolButton::pointerOver()
{
    emit hovered();
    if (isEnabled())
        m_fill->setImage(m_hover);
}

// Needs no enabled test, because the resting picture is right in both states.
void PanelToolButton::pointerOut()
{
    m_fill->setImage(m_rest);
}

// The base class handles the change first. Enabling a button that is already under the pointer
// does not bring the hover picture; that waits for the next enter event.
void PanelToolButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Switched off under the pointer: the hover picture goes at once.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        m_fill->setImage(m_rest);
}

void PanelToolButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    pointerOver();
}

void PanelToolButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    pointerOut();
}
