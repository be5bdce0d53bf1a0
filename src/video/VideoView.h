#pragma once

#include "common/DragMover.h"
#include "model/QvliveModelTypes.h"
#include "model/TaskObject.h"
#include "platform/net/NetStream.h"
#include "video/StreamMicLevel.h"
#include "viewkit/RecordWatch.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class LevelMeter;
class QLabel;
namespace platform::device {
class Timer;
}
namespace platform::media {
class StreamPlayer;
class VideoSurface;
}

// The player of one participant: the local camera when the participant is the signed-in user,
// else their live stream from the media server, with a loading label until it starts, the name
// and microphone level over the picture (shown by the zoom pop-up), the picture kept at 4:3
// covering the view, the room's rules on when only sound plays, and the stream's volume and
// frame delivery as its host asks. Joins the model's task list while it lives.
//
// Class-level, it owns the one zoom pop-up: a second player that shows a view's participant
// enlarged (floating 640 x 480, or full screen).
class VideoView : public QWidget, public TaskObject
{
    Q_OBJECT
public:
    explicit VideoView(QWidget *parent = nullptr);
    ~VideoView() override;

    qvlive::UserPtr user() const { return m_user; }
    void setUser(const qvlive::UserPtr &user);
    qvlive::UserPtr currentUser() const { return m_currentUser; }
    void setCurrentUser(const qvlive::UserPtr &user);
    qvlive::NetConnectionPtr netConnection() const { return m_netConnection; }
    // A participant's stream that could not start while the play connection was down, or died
    // with it, starts again when the connection comes (back) up.
    void setNetConnection(const qvlive::NetConnectionPtr &connection);
    QString videoType() const { return m_videoType; }
    void setVideoType(const QString &type) { m_videoType = type; }
    bool autoPlay() const { return m_autoPlay; }
    void setAutoPlay(bool on) { m_autoPlay = on; }
    // Whether the picture shows: the host wants it (`setShowVideo`, `switchVideo`), the room's
    // rules allowed it at the last start, and the participant's camera is on now. Her camera's
    // switch and limit are followed while the stream plays (her picture goes and comes back, her
    // sound plays on); the room's rules are asked again at every start.
    bool showVideo() const { return m_showVideo && m_roomShowsPicture; }
    void setShowVideo(bool on) { m_showVideo = on; }
    bool showAudio() const { return m_showAudio; }
    // Switching sound on again also takes the stream's sound back when a start had refused it.
    void setShowAudio(bool on);
    bool hasOpearButton() const { return m_hasOpearButton; }
    void setHasOpearButton(bool on);
    // Host configuration flags the view keeps for its host.
    bool hasSoundButton = false, hasCloseButton = false, hasResetButton = false;
    bool hasMaxButton = true, hasMinButton = true, hasMiddleButton = true;
    bool videoToolTip = true, buttonEnable = true;
    QString peerID;
    QPointer<VideoView> curVideoSprite;

    // (Re)starts the view for `user`; `first` is false for a restart (no loading label).
    void playVideo(bool first);
    void stopVideo();
    void switchVideo(bool on);
    void setSoundValue(double volume);
    void setBufferTime(double seconds);
    double bufferTime() const { return m_bufferTime; }
    void openZoomVideo(const QString &size, bool audio);
    void executeTask() override {}

    bool firstFlag() const { return m_firstFlag; }
    int micActivityLevel() const { return m_micLevel.level(); }
    void onMetaDataHandler(const platform::Value &info);
    void netStatusHandler(const platform::Value &info);
    int showTipInsufficientBW() const { return m_showTipInsufficientBW; }

    platform::net::NetStream *inStream() const { return m_inStream; }
    platform::media::StreamPlayer *player() const { return m_player.get(); }
    platform::media::VideoSurface *videoSurface() const { return m_surface; }
    QWidget *videoUI() const { return m_videoUI; }
    QWidget *menuBox() const { return m_menuBox; }
    QWidget *btnBox() const { return m_btnBox; }
    QWidget *soundBox() const { return m_soundBox; }
    QWidget *levelBar() const;
    QWidget *nameBox() const { return m_nameBox; }
    QLabel *lblName() const { return m_lblName; }
    QLabel *bgVideo() const { return m_bgVideo; }
    QLabel *loadingSWF() const { return m_loadingSWF; }
    // The veil over a participant's picture that stopped with the play connection: shown from
    // the connection's drop until the stream's next picture (or until the view shows none).
    QLabel *frozenMark() const { return m_frozenMark; }
    bool startPending() const;

    // Counters the room logic's tests read.
    bool playing() const { return m_inStream != nullptr || (m_surface && isOwnView()); }
    int playCount() const { return m_playCount; }
    bool lastPlayWasFirst() const { return m_firstFlag; }

    // The zoom pop-up.
    static QString zoomSize() { return s_zoomSize; }
    static VideoView *winVideoView() { return s_winVideoView.data(); }
    static void openZoomVideoView(const QString &size, VideoView *source, QWidget *parent);
    // Closes the pop-up shown: stops its player, plays its source view again and ends the full
    // screen it took. Nothing when no pop-up is shown.
    static void closeZoomVideoView(VideoView *view = nullptr);
    static void destroyZoomForTesting();

signals:
    // The participant's microphone level changed: a level message, or her sound stopped or came.
    void micActivityLevelChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildChildren();
    void bindModel();
    void refreshOverlay();
    void p();
    void setVideoSize();
    bool isOwnView() const;
    // Whether the room's rules let the participant's picture come now (else only sound plays).
    bool roomTakesPicture() const;
    // Whether the participant's camera is on: neither switched off by her nor limited.
    bool userSendsPicture() const;
    // Her camera went off or came back: the picture goes or comes, the stream plays on.
    void followCameraFlags();
    // The own camera's picture on the surface, or no surface.
    void showOwnCamera();
    void ensureSurface();
    void dropSurface();
    void followSurfaceCover();
    void closeStream();
    void showNoVideo();
    void setFrozen(bool frozen);
    void applyRoomVolume();
    void onConnectionStatus(const platform::Value &info);

    qvlive::UserPtr m_user;
    RecordWatch m_userWatch{this, {QStringLiteral("name"), QStringLiteral("id")},
                            [this](const QString &) { refreshOverlay(); }};
    RecordWatch m_cameraWatch{this, {QStringLiteral("publishVideoFlag"), QStringLiteral("limitVideoFlag")},
                              [this](const QString &) { followCameraFlags(); }};
    qvlive::UserPtr m_currentUser;
    qvlive::NetConnectionPtr m_netConnection;
    QMetaObject::Connection m_connectionWatch;
    // A participant's stream is wanted: set by a start that got past the room's rules, cleared
    // by a stop.
    bool m_wantsStream = false;
    QString m_videoType;
    bool m_autoPlay = false;
    bool m_showVideo = true;            // the host's wish
    bool m_roomTakesPicture = true;     // the room's rules at the last start
    bool m_roomShowsPicture = true;     // ... and the participant's camera is on
    // A start got past the room's rules (the own camera, or a participant's stream); a stop ends it.
    bool m_started = false;
    bool m_showAudio = true;
    bool m_hasOpearButton = true;
    bool m_firstFlag = false;
    StreamMicLevel m_micLevel;
    int m_showTipInsufficientBW = 0;
    double m_bufferTime = 0;
    int m_playCount = 0;
    DragMover m_drag{this};

    QLabel *m_bgVideo;
    QWidget *m_videoUI;
    QWidget *m_menuBox;
    QWidget *m_btnBox;
    QWidget *m_soundBox;
    LevelMeter *m_micBackBox;
    QWidget *m_nameBox;
    QLabel *m_lblName;
    QLabel *m_loadingSWF;
    QLabel *m_frozenMark;
    QMetaObject::Connection m_thaw;
    platform::media::VideoSurface *m_surface = nullptr;
    QPointer<platform::net::NetStream> m_inStream;
    std::unique_ptr<platform::media::StreamPlayer> m_player;
    // The one pending delayed start; a stop, a new start or the view's end cancels it.
    std::unique_ptr<platform::device::Timer> m_startDelay;

    static QString s_zoomSize;
    // The open pop-up made the window full screen ("max" from a normal window).
    static bool s_tookFullScreen;
    static QPointer<VideoView> s_winVideoView;
};
