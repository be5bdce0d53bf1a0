#pragma once

#include "command/handler/RoomHandlerCommand.h"

class ShareFile;

// A shared file was added, removed, made private or public, renamed, shown or taken down: the
// room's file list (which holds another user's private file only for an administrator) and
// the current shared file follow.
class ShareFileHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;

private:
    // Whether this client may list the file: public, the room's own, the user's own, or any
    // file for an administrator.
    bool maySee(const ShareFile &file) const;
};
