#pragma once

#include "common/UIToolTipText.h"

#include <QFrame>

// The application's own tooltip: a small box with a light gradient and one wrapping text. The
// text takes its natural one-line width up to the maximum width `mw` (0 or less: 500) and wraps
// beyond it (a word longer than that breaks anywhere); the tooltip adds 1 pixel on every side and
// is at least 24 pixels high. The text is shown as plain text.
class UIToolTip : public QFrame
{
    Q_OBJECT
public:
    explicit UIToolTip(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    double mw() const { return m_mw; }
    void setMw(double maxWidth);
    int maxTextWidth() const;
    QLabel *label() const { return m_label; }

private:
    void relayout();

    QString m_text;
    double m_mw = 0;
    QFrame *m_box;
    UIToolTipText *m_label;
};
