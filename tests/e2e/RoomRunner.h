#pragma once

#include "RoomRunStep.h"
#include "SeededRunner.h"

#include <QString>

// Runs a room (SeededRunner): the development server, the presenter, the assistant and two
// participants as processes of their own, then step after step, each checked once the room has
// settled (RoomRunChecker); a failure saves every window's picture.
class RoomRunner : public SeededRunner
{
public:
    RoomRunner(const QString &folder, bool relayAsSent);

private:
    std::unique_ptr<Run> newRun(const QString &folder, const QStringList &leftOut) override;

    bool m_relayAsSent;
};
