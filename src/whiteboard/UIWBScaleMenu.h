#pragma once

#include "whiteboard/UIWBValueMenu.h"

// The zoom menu: fit width (-1), fit size (-2) and eleven factors from 25 % to 500 %. A choice
// sets the room's `wbScale`, which every whiteboard follows, and while the room synchronises
// operations it also goes to the others as "changeScale".
class UIWBScaleMenu : public UIWBValueMenu
{
    Q_OBJECT
public:
    // The rows: value, and the suffix after the "Public_Scale" text (empty for the two fits).
    struct Choice
    {
        double value;
        const char *suffix;
    };
    static const QList<Choice> &choices();
    // The label of a zoom as the workspace's zoom box shows it (values outside the list: 100 %).
    static QString zoomText(double scale);

    explicit UIWBScaleMenu(QWidget *parent = nullptr);
    void setV(double value) override;

protected:
    QWidget *heldInstance() const override;

private:
    void updateTexts();
};
