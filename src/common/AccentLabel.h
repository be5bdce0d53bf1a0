#pragma once

#include <QColor>
#include <QLabel>

// A rich-text label with one accent colour for the part of its text that stands out (a vote's
// share beside its count). Rich text cannot wear style sheet classes, so the colour comes from
// the label's class as a property ("qproperty-accentColor") and the owner writes it into the
// text; accentColorChanged tells the owner to write the text again.
class AccentLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY accentColorChanged)
public:
    explicit AccentLabel(QWidget *parent = nullptr);

    // The colour as the class gives it once the label is polished; black where no class gives one.
    QColor accentColor() const { return m_accent.isValid() ? m_accent : QColor(Qt::black); }
    void setAccentColor(const QColor &colour);

Q_SIGNALS:
    void accentColorChanged();

private:
    QColor m_accent;
};
