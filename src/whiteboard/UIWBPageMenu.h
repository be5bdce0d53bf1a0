#pragma once

#include "whiteboard/UIWBValueMenu.h"

// The page menu: one row per page of the document on the current whiteboard, rebuilt at every
// opening; a choice has the workspace show that page (for everybody) and hides the menu.
class UIWBPageMenu : public UIWBValueMenu
{
    Q_OBJECT
public:
    explicit UIWBPageMenu(QWidget *parent = nullptr);

    // Rebuilds the rows from the model's `currentSOFile` (1 .. count, for two pages or more).
    void createItem();
    void setV(double page) override;

protected:
    QWidget *heldInstance() const override;
};
