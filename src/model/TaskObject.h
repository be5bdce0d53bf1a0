#pragma once

// An object that the room model's periodic task tick calls. Each object counts the ticks itself
// against its own period and acts when that period has elapsed.
class TaskObject
{
public:
    virtual ~TaskObject() = default;
    virtual void executeTask() = 0;
};
