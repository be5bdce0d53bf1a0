#pragma once

#include "whiteboard/UIWBValueMenu.h"

// The colour menu: ten colour rows, none marked. From the fill box ("FillingColor") a choice
// sets the fill colour; from the colour box it sets the line colour, or the text colour while
// the text tool is chosen. Stored on this device; nothing is sent.
class UIWBColorMenu : public UIWBValueMenu
{
    Q_OBJECT
public:
    static const QList<quint32> &colours();

    explicit UIWBColorMenu(QWidget *parent = nullptr);

    QString colorType() const { return m_colorType; }
    void setColorType(const QString &type) { m_colorType = type; }
    // The pen setting a choice writes, by colour type and tool.
    static QString settingFor(const QString &colorType, const QString &tool);

    void setV(double value) override;

protected:
    QWidget *heldInstance() const override;

private:
    QString m_colorType;
};
