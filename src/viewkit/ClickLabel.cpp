/*
 * Sets up a plain-text link label whose clicks are detected by a ClickRule and passed on as its
 * own signal.
 */
#include "viewkit/ClickLabel.h"

#include "common/ClickRule.h"
#include "skins/StyleClass.h"

ClickLabel::ClickLabel(const QString &linkClass, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    StyleClass::set(this, QStringLiteral("lw ") + linkClass);
    setCursor(Qt::PointingHandCursor);
    connect(ClickRule::on(this), &ClickRule::clicked, this, &ClickLabel::clicked);
}
