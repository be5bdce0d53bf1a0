#pragma once

// The rows of a client's user list as a user finds them: by the name they show.
#include "ClientProcess.h"

#include "support/WaitUntil.h"

namespace e2e {

// The row of the user list that shows `name`; -1 when none does.
inline int rowOf(ClientProcess &process, const QString &name)
{
    for (int row = 0;; ++row) {
        const QString shown = process.text(QStringLiteral("UIUserListItem"), QStringLiteral("account"), row);
        if (shown.isNull())
            return -1;
        if (shown == name)
            return row;
    }
}

// Clicks the state icon (`icon`: its object name) of the row that shows `name`, once it is there.
inline bool clickRowIcon(ClientProcess &process, const QString &name, const char *icon, int timeoutMs = 30000)
{
    return testsupport::waitUntil([&] {
        const int row = rowOf(process, name);
        return row >= 0 && process.click(QStringLiteral("UIUserListItem"), row, QString::fromLatin1(icon));
    }, timeoutMs);
}

} // namespace e2e
