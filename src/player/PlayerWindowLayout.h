#pragma once

#include "model/PlayerRoles.h"

#include <QWidget>

#include <limits>
#include <optional>

class ImageFillBox;
class PlayerProgress;
class QLabel;
class QMovie;
class QVHSlider;
class QvliveModelLocator;
class VideoImageButton;
namespace platform::media {
class MediaPlayback;
class VideoSurface;
}

// The player window's face, shared by the room's media player and its on-demand twin (their
// differences are the PlayerRoles table): the media area with its loading animation over a
// control strip of a seek row (back, loaded and played track with the seek bar, forward) and a
// control row (play/pause, times and the buffering notice, volume, loop, full screen, close).
// Everything it shows follows the room model's player properties; its controls act on the
// model's media-playback object and the model, never on the engine's facts directly. The media
// player it is given (attachEngine) reports into the model through one progress rule, and the
// layout follows the rule's buffering countdown: one second into a wait it shows the loading
// animation and pauses, at 0 it hides it and plays.
class PlayerWindowLayout : public QWidget
{
    Q_OBJECT
public:
    explicit PlayerWindowLayout(const PlayerRoles &roles, QWidget *parent = nullptr);
    ~PlayerWindowLayout() override;

    const PlayerRoles &roles() const { return m_roles; }

    // Makes `media` this player's engine: kept in the model, given the model's loop, volume and
    // mute, and its reports copied into the model through the progress rule.
    void attachEngine(platform::media::MediaPlayback *media);
    PlayerProgress *progress() const { return m_progress; }
    // The seek bar's range: the engine's duration when its media has a time line.
    void updateControls();
    // The control strip's height: the seek row over the control row.
    int stripHeight() const;

    // Controls
    // The record field of the synchronised play, pause and seek operations: the leader's place
    // in seconds.
    static constexpr const char *kPlayTimeField = "playTime";
    // The play button: pauses while playing, plays otherwise, and tells the room when it leads.
    Q_INVOKABLE void play();
    // Plays or pauses as the room's leader did on his player (nothing while the media cannot
    // play), first going to his place when the operation names one (`position` in seconds, not
    // a number when it does not) and this player is elsewhere; nothing is sent on.
    void followPlaying(bool playing, double position = std::numeric_limits<double>::quiet_NaN());
    // Goes to the leader's place after his seek (when the media can seek); nothing is sent on.
    void followSeek(double position);
    // While this client leads the room: tells it where this player is and whether it plays (as
    // a play or a pause at its place), for somebody who has just come in with the room's file.
    void tellPlace();
    // A new media element, or none: a follow that waited for the one before was for it alone;
    // and each player of the room starts a new file when it has loaded it, so the leader tells
    // the room his place once his own plays.
    // A follow that came before any element (an arrival hears the leader's place while her
    // player is still opening the room's file) is for the element that comes next.
    void takeNewElement(bool present)
    {
        if (m_pendingFollow && m_pendingFollow->beforeAnyElement && present)
            m_pendingFollow->beforeAnyElement = false;
        else
            m_pendingFollow.reset();
        m_tellWhenPlaying = present;
    }
    void loop();
    // Mutes or unmutes; a click on the loudspeaker picture does it.
    void changeMuted();
    void backSeek();
    void frontSeek();
    void showVolumePopup();
    // Shared player: clears the current shared file and tells the room; on demand: closes the
    // item for this user alone.
    void closePlayer();
    // The model's player size reached the window (the model calls it after sizing).
    Q_INVOKABLE void resetSizeVideo();
    void resetBufferRectWidth();
    // The seek bar's tip: the time under the thumb.
    QString myDataTipFormatter(double seconds) const;

    QWidget *playerBox() const { return m_playerBox; }
    QWidget *mediaContainer() const { return m_mediaContainer; }
    // The media's pictures, over the media area's black.
    platform::media::VideoSurface *pictureSurface() const { return m_pictureSurface; }
    QLabel *loadingPlayer() const { return m_loading; }
    QVHSlider *seekBar() const { return m_seekBar; }
    QWidget *controlStrip() const { return m_strip; }
    QWidget *fullBox() const { return m_fullBox; }
    QWidget *closeCell() const { return m_closeCell; }
    QWidget *volumeButton() const { return m_volumeBox; }
    QLabel *speaker() const { return m_volumeButton; }
    QWidget *volumeCover() const { return m_volumeCover; }
    ImageFillBox *bufferBar() const { return m_bufferBar; }
    QLabel *currentTimeLabel() const { return m_currentTime; }
    QLabel *totalTimeLabel() const { return m_totalTime; }
    QLabel *bytesLabel() const { return m_bytes; }
    QLabel *bufferingLabel() const { return m_buffering; }
    VideoImageButton *playPause() const { return m_pp; }
    VideoImageButton *loopButton() const { return m_lp; }
    VideoImageButton *fullScreenButton() const { return m_df; }
    VideoImageButton *closeButton() const { return m_cl; }
    VideoImageButton *seekBackButton() const { return m_sl; }
    VideoImageButton *seekForwardButton() const { return m_sr; }

protected:
    platform::media::MediaPlayback *media() const;
    double number(const char *name) const;
    bool flag(const char *name) const;
    void set(const char *name, const QVariant &value);
    void setLoadingVisible(bool visible);
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void bind();
    // With the room following this client (the shared player, synchronised operations on),
    // sends the operation `code` with the place `position` (seconds; left out when not a number).
    void lead(const QString &code, double position);
    // A seek step of the user's: the media goes to `seconds` and the room hears of it.
    void seekTo(double seconds);
    QWidget *separator();
    // A cell of the control row: `content` centred, or filling the cell (after the separator)
    // when the whole cell is the content's click target.
    QWidget *cell(int width, QWidget *content, bool withSeparator, bool filled = false);
    bool fullWidth() const;
    void followStartBufferTime();
    void layoutMedia();
    // The media area in device pixels: the size pictures are decoded at.
    QSize displaySize() const;
    void followFullScreenPicture();
    void placeLoading();
    void placeStrip();

    const PlayerRoles &m_roles;
    QvliveModelLocator *m_model;
    QWidget *m_playerBox = nullptr;
    QWidget *m_mediaContainer = nullptr;
    platform::media::VideoSurface *m_pictureSurface = nullptr;
    QLabel *m_loading = nullptr;
    QMovie *m_loadingMovie = nullptr;
    QWidget *m_strip = nullptr;
    QWidget *m_bufferContainer = nullptr;
    ImageFillBox *m_track = nullptr;
    ImageFillBox *m_bufferBar = nullptr;
    QVHSlider *m_seekBar = nullptr;
    VideoImageButton *m_sl = nullptr;
    VideoImageButton *m_sr = nullptr;
    VideoImageButton *m_pp = nullptr;
    VideoImageButton *m_lp = nullptr;
    VideoImageButton *m_df = nullptr;
    VideoImageButton *m_cl = nullptr;
    QLabel *m_currentTime = nullptr;
    QLabel *m_totalTime = nullptr;
    QLabel *m_bytes = nullptr;
    QLabel *m_buffering = nullptr;
    QWidget *m_volumeBox = nullptr;
    QLabel *m_volumeButton = nullptr;
    QWidget *m_volumeCover = nullptr;
    QWidget *m_fullBox = nullptr;
    QWidget *m_closeCell = nullptr;
    PlayerProgress *m_progress = nullptr;
    // The seek bar's value when the user's press on it began.
    double m_seekFrom = 0;
    // A play or pause of the leader's that came while the media could not play yet (its file
    // just opened): done once it can, at his place moved on by the wait while he plays.
    struct PendingFollow
    {
        bool playing;
        double position;
        qint64 sinceMs;
        bool beforeAnyElement;
    };
    std::optional<PendingFollow> m_pendingFollow;
    bool m_tellWhenPlaying = false;
    void followPending();
};
