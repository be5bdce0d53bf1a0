#pragma once

#include <QLabel>

// A plain-text label that acts as a link: hand cursor, the underlined text of the given style
// sheet class (deleteLink, addLink, playLink), and clicked on a left click.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickLabel(const QString &linkClass, QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();
};
