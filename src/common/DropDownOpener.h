#pragma once

#include <QPoint>

#include <functional>

class QWidget;

// Opens the application's single-instance drop-downs (the application menu, the share-screen
// scale menu, the loudspeaker slider, the layout menus): the model holds the one instance, made
// on first use and kept in the pop-up layer over its owner's window, and each opening places it
// against the control it drops from and brings it to the front.
class DropDownOpener
{
public:
    // The held menu, or a new one from `make` (which also registers it where it is held), added
    // hidden to the pop-up layer over `owner`'s window.
    static QWidget *instance(QWidget *held, const std::function<QWidget *()> &make, QWidget *owner);

    // Moves `menu`'s top-left corner to `offset` from `anchor`'s top-left corner (where the menu
    // has a host and an anchor is given), shows it and brings it to the front.
    static void openAt(QWidget *menu, const QWidget *anchor, QPoint offset);
};
