#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace platform::device {
class Timer;
}

// The confirmation of one switch of the own video or audio. The room hands every announcement
// back to its sender, and answers a refused one with the flag as it keeps it; a switch whose
// announcement cannot go out (no chat connection) is undone at once, and one that no notice of
// the room answers within the wait when the wait ends, so that the box,
// the user's flag and what the others were told agree again (the others may have heard the
// switch whose echo was lost: that undo is announced). A switch while the room connection is
// down, or a wait that its loss cuts short, ends without an undo: the connection's return
// enters with the own record as it is then, and the room takes the flags from it.
class PublishEcho : public QObject
{
    Q_OBJECT
public:
    static constexpr int kWaitMs = 10000;

    // `echoType` is the notification that carries the echo; `undo` puts the flag back, told
    // whether the switch may have reached the others.
    PublishEcho(const QString &echoType, std::function<void(bool announced)> undo, QObject *parent);
    ~PublishEcho() override;

    // Right after the announcement of the own flag was dispatched.
    void await();
    bool waiting() const;

private:
    void heard(const QString &userId);

    std::function<void(bool)> m_undo;
    platform::device::Timer *m_wait;
};
