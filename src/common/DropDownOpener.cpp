/*
 * Makes a drop-down on first use, reuses it afterwards and places it at each opening.
 */
#include "common/DropDownOpener.h"

#include "common/PopUpManager.h"

#include <QWidget>

QWidget *DropDownOpener::instance(QWidget *held, const std::function<QWidget *()> &make, QWidget *owner)
{
    if (held)
        return held;
    QWidget *menu = make();
    menu->setVisible(false);
    PopUpManager::addPopUp(menu, owner, false);
    return menu;
}

void DropDownOpener::openAt(QWidget *menu, const QWidget *anchor, QPoint offset)
{
    // Goes through global coordinates because the anchor and the menu may have different parents.
    if (QWidget *host = menu->parentWidget(); host && anchor)
        menu->move(host->mapFromGlobal(anchor->mapToGlobal(offset)));
    menu->setVisible(true);
    PopUpManager::bringToFront(menu);
}
