#pragma once

#include "command/handler/RoomHandlerCommand.h"

class QScrollBar;

// A synchronised operation of the presenter reached this client: the views follow it (the
// panel shown, whiteboard scroll and zoom, screen-share zoom, wall display mode, the video
// swap, the shared player's pause, play and seek). The room follows its presenter or an
// administrator, and only while the room's synchronisation is on; sends the applied views
// attempt meanwhile are not echoed.
class SynchOperateHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;

    // The zooms the whiteboard offers: fit width (-1), fit page (-2) and the listed factors.
    static bool isWhiteBoardScale(double scale);
    // The zooms the screen-share viewer offers.
    static bool isShareScreenScale(double scale);

private:
    void apply(const QString &code, const platform::Value &operation);
    void scroll(const platform::Value &operation, const char *positionField, const char *maximumField,
                bool horizontal) const;
};
