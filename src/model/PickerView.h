#pragma once

#include <QString>

// The stage picker, the wall picker and the polling window as the room model sees them: each
// shows a polling time per participant, which the model renews after the cells changed.
class PickerView
{
public:
    virtual void showPollingTime(const QString &userID, const QString &pollingTime) = 0;
    // Takes back the choices ticked in the list.
    virtual void resetSelect() = 0;

protected:
    ~PickerView() = default;
};
