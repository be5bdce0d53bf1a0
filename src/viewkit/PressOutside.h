#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Tells a drop-down menu that the pointer went down outside it while it is shown, as the pop-up
// layer does for its pop-ups. The press itself goes on to whatever lies beneath. Escape pressed
// while the menu is the front-most pop-up does the same.
class PressOutside : public QObject
{
public:
    PressOutside(QWidget *menu, std::function<void()> onPress);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_menu;
    std::function<void()> m_onPress;
};
