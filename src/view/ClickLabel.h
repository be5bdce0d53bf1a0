#pragma once

#include <QLabel>

// A plain-text label that acts as a link: hand cursor, underlined text of the given colour, and
// clicked on a left click.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    ClickLabel(const char *colour, bool bold, QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
