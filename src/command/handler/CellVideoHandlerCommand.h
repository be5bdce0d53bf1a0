#pragma once

#include "command/handler/RoomHandlerCommand.h"

#include <QString>

class VideoLayoutArea;
class UserPickerWin;

// What putting one participant's video into a cell and taking it out again does, on the stage
// (hug, discussion mode) or on the video wall (hold, wall mode): the two sides differ only in
// the facts of `CellSide`.
struct CellSide
{
    double mode;
    // The side's area and its picker; null while they do not exist.
    VideoLayoutArea *(*area)();
    UserPickerWin *(*picker)();
    // The up notification's type; any other type of the side is the down notification.
    QString upType;
    // A hug ends any screen share shown to this client; a hold leaves it.
    bool endsShareScreen;
    // A hold also tells the presenter's open polling window.
    bool tellsPollingWin;
    // The stage's whole set also renews every participant's cell mark in the user list.
    bool setMarksUserList;

    static const CellSide &stage();
    static const CellSide &wall();
};

// A participant's video goes into a cell or out of it.
class CellVideoHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;

protected:
    explicit CellVideoHandlerCommand(const CellSide &side) : m_side(side) {}

private:
    void up(const platform::Value &data);
    void down(const platform::Value &data);
    void tellPollingWin(const QString &id, const QString &pollingTime) const;

    const CellSide &m_side;
};

// The whole set of a side's videos at once.
class CellVideosHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;

protected:
    explicit CellVideosHandlerCommand(const CellSide &side) : m_side(side) {}

private:
    const CellSide &m_side;
};
