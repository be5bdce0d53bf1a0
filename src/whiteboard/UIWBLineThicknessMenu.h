#pragma once

#include "whiteboard/UIWBValueMenu.h"

// The pen-setting menus: one row per value of a fixed list, the row of the base model's current
// setting marked; a choice stores the setting on this device (BaseModelLocator::setWBLSO) and
// sends nothing. The thickness menu (0 .. 20 pixels) and the opacity menu (100 .. 0 per cent) are
// this one class with their own list.
class UIWBLineThicknessMenu : public UIWBValueMenu
{
    Q_OBJECT
public:
    struct Choice
    {
        double value;
        const char *label;
    };
    static const QList<Choice> &thicknessChoices();
    static const QList<Choice> &opacityChoices();

    explicit UIWBLineThicknessMenu(QWidget *parent = nullptr);
    void setV(double value) override;

protected:
    // The setting a menu edits ("wbLineSize", "wbFillAlpha"), its choices and its model reference.
    UIWBLineThicknessMenu(const QString &setting, const QList<Choice> &choices, QWidget *parent);
    QWidget *heldInstance() const override;

private:
    QString m_setting;
};
