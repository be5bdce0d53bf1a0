#pragma once

#include "platform/value/Value.h"

#include <QList>
#include <QSet>
#include <QString>

namespace devserver {

// The drawing on one whiteboard as its calls drew it, so that a client that opens the board
// later (a late arrival, or anybody after a restart of the server) is given the same drawing:
// the presses, the moves between a press and its release, the releases and the texts, each
// with the version of the board's shared object it was relayed at. A new page or a cleared
// board starts it again, as every client clears its board then. It holds at most kMaxCalls:
// beyond that the oldest whole strokes go.
class StrokeLog
{
public:
    static constexpr int kMaxCalls = 6000;
    static constexpr int kMaxText = 2000;

    struct Call
    {
        quint32 version = 0;
        QString handler;
        QList<platform::Value> arguments;
    };

    // Takes a call the server relays at `version`; true when it is part of the drawing (kept).
    bool take(quint32 version, const QString &handler, const QList<platform::Value> &arguments);
    // The board shows a new page (or none) since `version`: every client cleared it.
    void reset(quint32 version);

    // What a client that has seen the object up to version `seen` lacks: everything for a
    // client that has seen nothing of it (0), else what came after (a clear first, when the
    // board was cleared since).
    QList<Call> since(quint32 seen) const;
    // The version of the latest change to the drawing.
    quint32 version() const { return m_version; }
    int size() const { return int(m_calls.size()); }
    const QList<Call> &calls() const { return m_calls; }
    // How many strokes (presses) the drawing holds.
    int strokes() const;

    platform::Value saveState() const;
    void restoreState(const platform::Value &state);
    // One call as saveState lists it under "calls".
    static platform::Value callValue(const Call &call);
    // For whoever keeps the drawing by its changes: how often it started again (a clear, a new
    // page) and how many calls it took since, the oldest trimmed ones included.
    quint64 restarts() const { return m_restarts; }
    quint64 takenSinceRestart() const { return m_taken; }

private:
    void trim();

    QList<Call> m_calls;
    quint32 m_version = 0;
    QSet<QString> m_pressed;        // senders whose press has had no release yet
    quint64 m_restarts = 0;
    quint64 m_taken = 0;
};

} // namespace devserver
