/*
 * Builds a menu from a setting name and a list of choices, and ties the marked row to that setting
 * on the base model. A choice goes through setV to the setting store and closes the menu. The
 * public constructor fills in the thickness case; a subclass passes its own name and list.
 */
#include "whiteboard/UIWBLineThicknessMenu.h"

#include "framework/BaseModelLocator.h"
#include "model/QvliveModelLocator.h"
#include "platform/binding/Binding.h"

const QList<UIWBLineThicknessMenu::Choice> &UIWBLineThicknessMenu::thicknessChoices()
{
    static const QList<Choice> list = {{0, "0"}, {1, "1"}, {2, "2"},   {4, "4"},   {5, "5"},
                                       {6, "6"}, {8, "8"}, {10, "10"}, {15, "15"}, {20, "20"}};
    return list;
}

const QList<UIWBLineThicknessMenu::Choice> &UIWBLineThicknessMenu::opacityChoices()
{
    // The value is the stored fraction and the label its percentage: the row "75" stores 0.75.
    static const QList<Choice> list = {{1, "100"}, {0.75, "75"}, {0.5, "50"}, {0.25, "25"},
                                       {0.1, "10"}, {0.05, "5"},  {0, "0"}};
    return list;
}

UIWBLineThicknessMenu::UIWBLineThicknessMenu(QWidget *parent)
    : UIWBLineThicknessMenu(QStringLiteral("wbLineSize"), thicknessChoices(), parent)
{
    setObjectName(QStringLiteral("UIWBLineThicknessMenu"));
}

UIWBLineThicknessMenu::UIWBLineThicknessMenu(const QString &setting, const QList<Choice> &choices, QWidget *parent)
    : UIWBValueMenu(parent), m_setting(setting)
{
    for (const Choice &choice : choices)
        addTextRow(choice.value, QString::fromLatin1(choice.label));
    BaseModelLocator *pen = BaseModelLocator::getInstance();
    // Bound after the rows are added, so there are rows to mark. The setting's name is also the
    // property name on the base model and must match it.
    platform::binding::bind(pen, m_setting, this, [this, pen] { markRows(pen->property(m_setting).toDouble()); });
}

QWidget *UIWBLineThicknessMenu::heldInstance() const
{
    auto *model = QvliveModelLocator::getInstance();
    // The setting tells the two menus apart; a menu for a third setting would need its own case
    // here, or it would be taken for the thickness menu.
    return m_setting == QLatin1String("wbFillAlpha") ? model->uiWBOpacityMenu() : model->uiWBLineThicknessMenu();
}

void UIWBLineThicknessMenu::setV(double value)
{
    BaseModelLocator::setWBLSO(m_setting, platform::Value(value));
    close();
}
