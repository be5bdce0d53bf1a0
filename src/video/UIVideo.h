#pragma once

#include "model/QvliveModelTypes.h"
#include "viewkit/RecordWatch.h"

#include <QMetaObject>
#include <QString>
#include <QWidget>

class LevelMeter;
class QLabel;
class QStackedWidget;
class VideoImageButton;
class VideoView;

// One video panel of the right-hand panel: the presenter's or the speaker's. It plays its
// participant through its player (`minVideo`), or shows the no-video or sound-only picture in
// its place, and lays a row over the picture: the name on the left and, on the right, the
// microphone level while the pointer is away or the buttons while it is over the panel. On the
// signed-in user's own panel the buttons switch the own camera and microphone publishing (each
// locked while a room-wide ban of its device covers her: OwnSwitchLock); on any other panel
// they hide or show this participant's video and sound for this viewer only.
// A hide button (where `isHideButton`) hides the right panel's small video.
class UIVideo : public QWidget
{
    Q_OBJECT
public:
    explicit UIVideo(QWidget *parent = nullptr);
    ~UIVideo() override;

    // The participant shown; every change restarts the player for them (or stops it).
    qvlive::UserPtr user() const { return m_user; }
    void setUser(const qvlive::UserPtr &user);
    QString videoType() const { return m_videoType; }
    void setVideoType(const QString &type);
    bool isHideButton() const { return m_isHideButton; }
    void setIsHideButton(bool on);
    bool isOpenSound() const { return m_isOpenSound; }
    void setIsOpenSound(bool on);
    bool isOpenVideo() const { return m_isOpenVideo; }
    bool isZoomVideo() const { return m_isZoomVideo; }

    VideoView *minVideo() const { return m_minVideo; }

    // (Re)starts the player for the participant when the room shows them here: not while the
    // room is in another mode, nor while their screen share or handwriting replaces their video.
    void playVideo(bool first);
    // Plays again only when the panel shows the user with that identifier.
    void rePlayVideo(const QString &userID);
    void setUserListener(const qvlive::UserPtr &newUser);
    // Shows or hides the participant's video for this viewer; while the zoom window shows the
    // participant, the button (checkZoom) changes nothing.
    void setVideo(bool open, bool checkZoom);
    // Mutes or restores the participant's sound for this viewer.
    void setSound(bool open);
    void doubleClickVideo();

    // Children the tests and the right panel look at.
    QStackedWidget *videoStack() const { return m_videoStack; }
    QStackedWidget *boxStack() const { return m_boxStack; }
    QStackedWidget *vsStack() const { return m_vsStack; }
    QLabel *bgAudio() const { return m_bgAudio; }
    QLabel *bgVideo() const { return m_bgVideo; }
    QLabel *lblName() const { return m_lblName; }
    QWidget *overlayBox() const { return m_overlayBox; }
    QWidget *toolbarRow() const { return m_toolbarRow; }
    QWidget *micLevelBar() const;
    QWidget *boxMe() const { return m_boxMe; }
    VideoImageButton *imgPublishVideo() const { return m_imgPublishVideo; }
    VideoImageButton *imgPublishAudio() const { return m_imgPublishAudio; }
    VideoImageButton *imgVideo() const { return m_imgVideo; }
    VideoImageButton *imgSound() const { return m_imgSound; }
    VideoImageButton *imgHide() const { return m_imgHide; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildChildren();
    void bindModel();
    void init();
    // Applies every binding of the panel: pages, pictures, sizes, texts and button states.
    void refresh();
    void refreshLevel();
    // Fits the name box to the room the row's shown controls leave it.
    void fitNameBox();
    void watchRecords();
    bool isOwnPanel() const;
    int videoPage() const;

    static constexpr int kNameWidth = 62;

    qvlive::UserPtr m_user;
    QString m_videoType;
    bool m_isHideButton = false;
    bool m_isOpenSound = true;
    bool m_isOpenVideo = true;
    bool m_isZoomVideo = false;
    bool m_initialised = false;
    bool m_largePictures = false;      // which size of the pictures the picture page holds

    QWidget *m_videoCanvas;
    QStackedWidget *m_videoStack;
    VideoView *m_minVideo;
    QLabel *m_bgAudio;
    QLabel *m_bgVideo;
    QWidget *m_overlayBox;
    QWidget *m_toolbarRow;
    QWidget *m_nameBox;
    QLabel *m_lblName;
    QStackedWidget *m_boxStack;
    LevelMeter *m_micBackBox;
    QStackedWidget *m_vsStack;
    VideoImageButton *m_imgPublishVideo;
    VideoImageButton *m_imgPublishAudio;
    VideoImageButton *m_imgVideo;
    VideoImageButton *m_imgSound;
    VideoImageButton *m_imgHide;
    QWidget *m_boxMe;

    // Property changes of the records the bindings read through: the panel's participant, the
    // signed-in user and the room. Renewed when the model or the panel changes the record.
    RecordWatch m_userWatch{this, {}, [this](const QString &) { refresh(); }};
    QMetaObject::Connection m_selfWatch;
    QMetaObject::Connection m_roomWatch;
    qvlive::UserPtr m_watchedSelf;
    qvlive::RoomPtr m_watchedRoom;
};
