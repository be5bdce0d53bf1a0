/*
 * Puts an entry message up through UIAlert and takes the keyboard afterwards, once there is a box
 * to hold it.
 */
#include "view/login/EntryAlert.h"

#include "common/IcoTool.h"
#include "common/UIAlert.h"

void EntryAlert::show(const QString &message, int autoCloseSeconds, const AssetImage *icon)
{
    UIAlert::show(message, QString(), {}, {}, icon ? icon : &IcoTool::ICO_INFO_ALERT(), autoCloseSeconds, QString(),
                  QString(), false, true, false, nullptr);
    UIAlert::takeKeyboard();
}
