#pragma once

#include "command/handler/RoomHandlerCommand.h"

class QStackedWidget;

// A whiteboard tab was added, deleted or selected: the room's shown tab follows, and the
// workspace adds, removes or shows the page, with the shown page's document record.
class WhiteBoardTabHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;

private:
    // The shown page's document record becomes `currentSOFile` (null for a blank board).
    void restoreCurrentFile(double tab) const;
};
