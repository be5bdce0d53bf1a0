#pragma once

#include "whiteboard/UIWBValueMenu.h"

// The screen-share zoom menu under the zoom button of the screen-share tab: fit width (-1), fit
// size (-2) and original size (1). A choice sets the room's `ssScale`, which the viewer, the
// button and the menu's mark follow, and while this client synchronises its operations it also
// goes to the others as "changeSSScale".
class UISSScaleMenu : public UIWBValueMenu
{
    Q_OBJECT
public:
    struct Choice
    {
        double value;
        const char *key;
    };
    static const QList<Choice> &choices();

    explicit UISSScaleMenu(QWidget *parent = nullptr);
    void setV(double value) override;

protected:
    QWidget *heldInstance() const override;
};
