/*
 * Keeps a rich-text label's accent colour and signals when a different one is set.
 */
#include "common/AccentLabel.h"

AccentLabel::AccentLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
}

void AccentLabel::setAccentColor(const QColor &colour)
{
    // Compares the stored colour, so a first black still signals although accentColor() already
    // gave black.
    if (colour == m_accent)
        return;
    m_accent = colour;
    Q_EMIT accentColorChanged();
}
