#pragma once

#include <QString>

// The right-hand panel as the room model sees it: the presenter's and the speaker's videos it
// shows are played afresh after the video connection came back.
class RightPanelView
{
public:
    virtual void replayAllVideo() = 0;
    virtual void replayVideo(const QString &userID) = 0;

protected:
    ~RightPanelView() = default;
};
