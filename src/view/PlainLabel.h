#pragma once

#include "skins/StyleClass.h"

#include <QLabel>

// A one-line plain-text caption of the given pixel size, in the style sheet's caption colours:
// the captions and mode names of the right-hand panel and the chat. `Label` may be a kind of
// label that shortens its text (ElidedLabel).
template <class Label = QLabel>
inline Label *plainLabel(QWidget *parent, int pixelSize)
{
    auto *label = new Label(parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    StyleClass::set(label, QStringLiteral("plainText"));
    return label;
}
