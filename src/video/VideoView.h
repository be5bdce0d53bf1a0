#pragma once

#include "model/QvliveModelTypes.h"

#include <QWidget>

// The player of one participant's stream. This first form keeps what the room logic hands it
// (the user, the buffer time, play and stop requests); the stream playing itself comes with the
// video publishing and playing views.
class VideoView : public QWidget
{
    Q_OBJECT
public:
    explicit VideoView(QWidget *parent = nullptr);

    qvlive::UserPtr user() const { return m_user; }
    void setUser(const qvlive::UserPtr &user) { m_user = user; }

    // Plays the user's stream; `first` is false for a replay.
    void playVideo(bool first);
    void stopVideo();
    // The play buffer time of the stream, in seconds.
    void setBufferTime(double seconds) { m_bufferTime = seconds; }
    double bufferTime() const { return m_bufferTime; }

    bool playing() const { return m_playing; }
    int playCount() const { return m_playCount; }
    bool lastPlayWasFirst() const { return m_lastFirst; }

private:
    qvlive::UserPtr m_user;
    double m_bufferTime = 0;
    bool m_playing = false;
    bool m_lastFirst = false;
    int m_playCount = 0;
};
