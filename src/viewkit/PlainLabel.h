#pragma once

#include "skins/StyleClass.h"

#include <QLabel>

// A one-line plain-text caption in the style sheet's caption class (14 pixels, black), or in the
// size that `sizeClass` gives it besides: the captions and mode names of the right-hand panel,
// the chat and the pickers. `Label` may be a kind of label that shortens its text (ElidedLabel).
template <class Label = QLabel>
inline Label *plainLabel(QWidget *parent, const QString &sizeClass = QString())
{
    auto *label = new Label(parent);
    label->setTextFormat(Qt::PlainText);
    StyleClass::set(label, sizeClass.isEmpty() ? QStringLiteral("plainText") : QStringLiteral("plainText ") + sizeClass);
    return label;
}
