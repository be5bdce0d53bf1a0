#pragma once

#include "platform/value/Value.h"

#include <QString>

namespace devserver {

// The panel that a room's clients show in their main area, kept as the room record's
// `currentNavigator`: whoever enters later, or comes back after a lost connection or a restart,
// opens the room on it, as the class sees it. It follows the records after which every client
// changes its panel: the leader's synchronised panel choice, the room's file opened in or taken
// from the player, a screen share or a pad that starts or ends.
class RoomShownPanel
{
public:
    // What the room knows beside the record.
    struct Room
    {
        bool synchronised = false;   // the room follows its presenter's operations ("synch" 1)
        bool writing = false;        // somebody still writes on a pad, after the record
    };
    // The panel code ("selectWhiteBoard", "selectShareScreen", "selectHandwrite",
    // "selectPlayer") after the relayed `record` of `type`, sent by a leader of the room (the
    // presenter or an administrator) when `fromLeader`; empty where the record changes no panel.
    static QString after(const QString &type, const platform::Value &record, bool fromLeader, Room room);
};

} // namespace devserver
