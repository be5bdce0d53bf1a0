#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// What the room's shared player should be after the steps so far: whether the room's sound file
// is open, playing or paused, and where. A place is the presenter's own player's, read just after
// his action; while it plays, it moves on with the run's clock from there, up to the file's end,
// where the player stops.
class RoomRunPlayerModel
{
public:
    // The room's sound file, which every room lists from the start.
    static QString fileId() { return QStringLiteral("900001"); }
    static QString fileName() { return QStringLiteral("listening-exercise.mp3"); }

    bool isOpen() const { return m_open; }
    // Playing and not yet at the end (as far as the run's clock tells).
    bool playing() const { return m_open && m_playing && position() < m_duration; }
    // Somewhere a step can still go: open, and not within `marginS` of the end.
    bool before(double marginS) const { return m_open && position() < m_duration - marginS; }
    // Where the player should be now, in seconds.
    double position() const;
    double duration() const { return m_duration; }

    // The file opens (or again, from its start) and plays from `position`.
    void open(double position, double duration);
    void pause(double position);
    void play(double position);
    void seek(double position, bool playing);
    void close() { m_open = false; }
    // The video wall takes the stage: the room's shared file goes.
    void changeMode(int mode);
    QStringList differences(const QJsonObject &serverRoom) const;

private:
    void placeAt(double position, bool playing);

    bool m_open = false;
    bool m_playing = false;
    double m_place = 0;
    double m_duration = 24;
    QElapsedTimer m_since;
};
