/*
 * Offers a fixed list of colours and writes the chosen one to a pen setting. The opener passes the
 * colour type in; the setting is worked out from it and the selected tool at the moment of the
 * choice, so one menu serves fill, line and text colour.
 */
#include "whiteboard/UIWBColorMenu.h"

#include "framework/BaseModelLocator.h"
#include "model/QvliveModelLocator.h"

const QList<quint32> &UIWBColorMenu::colours()
{
    static const QList<quint32> list = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF,
                                        0xFFFF00, 0x00FFFF, 0xFF00FF, 0xEAEAEA, 0x3A3A3A};
    return list;
}

UIWBColorMenu::UIWBColorMenu(QWidget *parent) : UIWBValueMenu(parent)
{
    setObjectName(QStringLiteral("UIWBColorMenu"));
    // The colour is both the row's value and its swatch; a double holds a 24-bit number exactly.
    for (quint32 colour : colours())
        addColourRow(double(colour), colour);
}

QString UIWBColorMenu::settingFor(const QString &colorType, const QString &tool)
{
    // The fill type wins over the tool: even with "wbFont" selected it gives "wbFillColor".
    if (colorType == QLatin1String("FillingColor"))
        return QStringLiteral("wbFillColor");
    return tool == QLatin1String("wbFont") ? QStringLiteral("wbFontColor") : QStringLiteral("wbLineColor");
}

QWidget *UIWBColorMenu::heldInstance() const
{
    return QvliveModelLocator::getInstance()->uiWBColorMenu();
}

void UIWBColorMenu::setV(double value)
{
    BaseModelLocator::setWBLSO(settingFor(m_colorType, QvliveModelLocator::getInstance()->wbSelectTool()),
                               platform::Value(value));
    close();
}
