#pragma once

#include <QString>

class AssetImage;

// A message of the way into a room (a refusal, a field left empty, a failed request): the
// message box, holding the keyboard, so that the Enter that answers it does not reach the form
// beneath as well and send the same entry again.
class EntryAlert
{
public:
    // With the alert icon unless `icon` names another; `autoCloseSeconds` 0 stays until answered.
    static void show(const QString &message, int autoCloseSeconds = 0, const AssetImage *icon = nullptr);
};
