#pragma once

#include "SeededRunner.h"

#include <QString>

// Runs the program's frame (SeededRunner): the X server with its window manager, the
// development server and the user's program at the login view, then step after step, each
// checked once the program has had its time (FrameRunChecker); a failure saves the screen's
// picture. Where no X server can run here, the outcome says so (notForThisMachine).
class FrameRunner : public SeededRunner
{
public:
    explicit FrameRunner(const QString &folder);

private:
    std::unique_ptr<Run> newRun(const QString &folder, const QStringList &leftOut) override;
};
