#pragma once

#include "RunStep.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <random>

class FrameRunModel;
class FrameRunWorld;

// The user actions a frame run draws from, each done as its user does it through the client's
// test socket (pointer and keys only), or to the desktop as its user does it there (the window
// manager's sizes and places, a monitor unplugged, a tray that comes and goes, the program
// started again). Each step's number picks the way (a room, an account, a button or a key).
class FrameRunCatalogue
{
public:
    FrameRunCatalogue(FrameRunWorld &world, FrameRunModel &model);

    // A step the model allows now, every choice taken from `random`; an empty action when none.
    RunStep draw(std::mt19937_64 &random) const;
    bool allows(const RunStep &step) const;
    // Does the step and changes the model as it should change the program; what went wrong
    // (empty: done), its first line the name of the check that failed.
    QStringList perform(const RunStep &step);
    // How long the program may take to show the step's outcome.
    int settleMs(const RunStep &step) const;
    static QStringList actions();
    void leaveOut(const QStringList &actions) { m_leftOut = actions; }

    // The user in the steps' text.
    static QString user() { return QStringLiteral("user"); }

private:
    FrameRunWorld &m_world;
    FrameRunModel &m_model;
    QStringList m_leftOut;
};
