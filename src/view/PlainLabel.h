#pragma once

#include <QLabel>

// A one-line plain-text label of the given pixel size and colour on a transparent background:
// the captions and mode names of the right-hand panel and the chat. `Label` may be a kind of
// label that shortens its text (ElidedLabel).
template <class Label = QLabel>
inline Label *plainLabel(QWidget *parent, int pixelSize, const char *colour = "#000000")
{
    auto *label = new Label(parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(colour)));
    return label;
}
