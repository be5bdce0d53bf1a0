#pragma once

#include "model/QvliveModelTypes.h"

#include <QWidget>

class VideoView;

// One video panel of the right-hand panel: the presenter's or the speaker's. It plays its
// user's stream through its player, except where the room shows that user elsewhere (screen
// share or handwriting without their video) or is not in teaching mode.
class UIVideo : public QWidget
{
    Q_OBJECT
public:
    explicit UIVideo(QWidget *parent = nullptr);

    qvlive::UserPtr user() const { return m_user; }
    void setUser(const qvlive::UserPtr &user);
    VideoView *minVideo() const { return m_minVideo; }

    void playVideo(bool first);
    // Plays again only when the panel shows the user with that identifier.
    void rePlayVideo(const QString &userID);

private:
    qvlive::UserPtr m_user;
    VideoView *m_minVideo;
};
