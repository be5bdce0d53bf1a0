#pragma once

#include "common/ResizeWindow.h"

struct PlayerRoles;
class QVVSlider;

// The volume pop-up of a media player: one vertical slider from 0 to 1 in tenths showing the
// player's volume in the room model. Letting go of the thumb unmutes the player and writes the
// volume to the model and to the media-playback object; moving the thumb or clicking the track
// alone changes neither. One pop-up per player for the whole run (the model keeps it), shown
// just above the player's volume button and hidden by a press outside it.
class UIVolumeVSlider : public ResizeWindow
{
    Q_OBJECT
public:
    explicit UIVolumeVSlider(const PlayerRoles &roles, QWidget *parent = nullptr);

    // Opens the player's one pop-up 14 pixels left of `anchor` with its bottom 14 pixels above it.
    static UIVolumeVSlider *showAt(const PlayerRoles &roles, QWidget *anchor, QWidget *owner);
    void close();
    void setVolume(double volume);

    QVVSlider *sVSlider() const { return m_slider; }

private:
    const PlayerRoles &m_roles;
    QVVSlider *m_slider;
};
