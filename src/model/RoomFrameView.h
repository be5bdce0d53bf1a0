#pragma once

// The room window as the room model sees it.
class RoomFrameView
{
public:
    // Brings the whiteboard forward on this client only (a shared file is about to open).
    virtual void showWhiteboardPanel() = 0;
    // Closes the shared-files window (the room is being left).
    virtual void closeShareFileWindow() = 0;

protected:
    ~RoomFrameView() = default;
};
