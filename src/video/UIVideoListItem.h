#pragma once

#include "model/QvliveModelTypes.h"
#include "platform/value/Value.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AssetImage;
class VideoImageButton;
class LevelMeter;
class Lang;
class QLabel;
class QStackedWidget;
class QvliveModelLocator;
class VideoView;
namespace platform::binding {
class ObservableObject;
struct PropertyChangeEvent;
}

// Where a cell stands: on the stage, on the video wall, or on the monitoring page.
enum class VideoCellKind { Stage, Wall, Monitoring };

// One participant's video in a layout cell: the participant's stream with, over it, the name,
// a microphone level bar that gives way to the sound and picture switches (or, on the viewer's
// own cell, the own camera and microphone switches, locked while a room-wide ban covers the
// viewer) under the pointer, a participant's microphone switch for assistants, the polling mark
// and the cell number.
//
// The stage, wall and monitoring cells are this one class; the kind decides the few points
// where they differ (which player kind, layout area and user picker; whether a zoom window of
// another participant is closed first; the monitoring cell's hide image and missing number,
// polling mark, own switches and double-click).
//
// What each control shows is a display rule of `applyRules`; every change the cell follows
// (its own fields and size, the participant's record, the room model, the signed-in user's and
// the room's records, the language, the player's level) re-runs exactly the rules that read it.
class UIVideoListItem : public QWidget
{
    Q_OBJECT
public:
    explicit UIVideoListItem(VideoCellKind kind = VideoCellKind::Stage, QWidget *parent = nullptr);
    ~UIVideoListItem() override;

    VideoCellKind kind() const { return m_kind; }

    // The participant shown; null for an empty cell. A new record, even of the same participant,
    // turns sound and picture on and plays him; the same record again changes nothing.
    qvlive::UserPtr user() const { return m_user; }
    void setUser(const qvlive::UserPtr &user);
    // The item-renderer entry: a new record parsed from a server user object.
    void setData(const platform::Value &data);
    bool isEmpty() const { return !m_user; }
    QString userId() const;

    int num() const { return m_num; }
    void setNum(int num);
    bool isOpenSound() const { return m_isOpenSound; }
    bool isOpenVideo() const { return m_isOpenVideo; }
    bool isZoomVideo() const { return m_isZoomVideo; }
    // The monitoring page sets the player's kind and the hide image.
    QString videoType() const { return m_videoType; }
    void setVideoType(const QString &type);
    bool isHideButton() const { return m_isHideButton; }
    void setIsHideButton(bool on);

    void playVideo(bool first);
    void closeVideo();
    void setSound(bool open);
    void setVideo(bool open, bool fromButton);
    void pAudioChange();
    void doubleClickVideo();
    void openVideoWin();
    // The zoom window's close notice: the identifier of the participant it showed; no value
    // when a layout calls it.
    void closeVideoWin(const std::optional<QString> &userID = std::nullopt);
    void openVideoFullScreen();
    void showPollingHandle();

    // Controls, for the tests and the pictures.
    VideoView *minVideo() const { return m_minVideo; }
    QStackedWidget *bgVideoStack() const { return m_bgVideoStack; }
    QStackedWidget *boxStack() const { return m_boxStack; }
    QStackedWidget *vsStack() const { return m_vsStack; }
    QLabel *bgAudio() const { return m_bgAudio; }
    QLabel *bgVideo() const { return m_bgVideo; }
    QWidget *boxUser() const { return m_boxUser; }
    QWidget *userRowBox() const { return m_userRowBox; }
    QLabel *lblName() const { return m_lblName; }
    QWidget *micLevelBar() const;
    VideoImageButton *imgPublishVideo() const { return m_imgPublishVideo; }
    VideoImageButton *imgPublishAudio() const { return m_imgPublishAudio; }
    VideoImageButton *imgVideo() const { return m_imgVideo; }
    VideoImageButton *imgSound() const { return m_imgSound; }
    VideoImageButton *imgHide() const { return m_imgHide; }
    QWidget *micBox() const { return m_micBox; }
    VideoImageButton *micPublishAudio() const { return m_micPublishAudio; }
    QLabel *txtPolling() const { return m_txtPolling; }
    QWidget *locationBox() const { return m_locationBox; }
    QLabel *txtNumber() const { return m_txtNumber; }
    QWidget *numberImageBox() const { return m_numberImageBox; }
    QLabel *imgNumberTens() const { return m_imgNumberTens; }
    QLabel *imgNumberUnits() const { return m_imgNumberUnits; }
    // The image a control shows now (for the tests): its registry name, empty for none.
    static QString imageName(const QLabel *image);
    // How many times the rules have run, per rule bit (the tests count recomputations).
    int ruleRuns(quint32 rule) const;

    // The display rules, one bit each.
    enum Rule : quint32 {
        PageRule = 1u << 0,          // bgVideoStack: live video or background image
        PlayerRule = 1u << 1,        // minVideo's user, signed-in user and connection
        BackgroundRule = 1u << 2,    // bgAudio / bgVideo: which shows, image and size
        DoubleClickTipRule = 1u << 3,
        UserRowRule = 1u << 4,
        NameRule = 1u << 5,
        LevelRule = 1u << 6,
        ButtonPageRule = 1u << 7,    // vsStack: own switches or the viewer's switches
        PublishVideoRule = 1u << 8,
        PublishAudioRule = 1u << 9,
        VideoSwitchRule = 1u << 10,
        SoundSwitchRule = 1u << 11,
        MicBoxRule = 1u << 12,
        MicSwitchRule = 1u << 13,
        PollingRule = 1u << 14,
        NumberRule = 1u << 15,
        HideRule = 1u << 16,
        PlaceRule = 1u << 17,        // positions and sizes that follow the cell's size
        AllRules = (1u << 18) - 1,
    };

signals:
    void userChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void buildChildren();
    void placePolling(int w, int h);
    void followModel();
    void follow(QPointer<platform::binding::ObservableObject> &slot, QMetaObject::Connection &connection,
                platform::binding::ObservableObject *record, quint32 (*rulesOf)(const QString &));
    void applyRules(quint32 rules);
    void setUserListener();
    void setIsOpenSound(bool open);
    void setIsOpenVideo(bool open);
    void setIsZoomVideo(bool zoomed);
    bool isOwnCell() const;
    bool isMobile() const;
    bool viewerManages() const;
    int videoPage() const;
    void setImage(QLabel *image, const AssetImage *asset);
    QString text(const char *key) const;
    void takeZoomWindowDown();

    VideoCellKind m_kind;
    QvliveModelLocator *m_model;
    Lang *m_lang;
    qvlive::UserPtr m_user;
    int m_num = 0;
    bool m_isOpenSound = true;
    bool m_isOpenVideo = true;
    bool m_isZoomVideo = false;
    bool m_isHideButton = false;
    QString m_videoType;
    bool m_initialised = false;
    QList<int> m_ruleRuns;

    QPointer<platform::binding::ObservableObject> m_followedUser;
    QPointer<platform::binding::ObservableObject> m_followedSelf;
    QPointer<platform::binding::ObservableObject> m_followedRoom;
    QMetaObject::Connection m_userConnection;
    QMetaObject::Connection m_selfConnection;
    QMetaObject::Connection m_roomConnection;
    QMetaObject::Connection m_zoomConnection;

    QWidget *m_cellBox = nullptr;
    QStackedWidget *m_bgVideoStack = nullptr;
    VideoView *m_minVideo = nullptr;
    QLabel *m_bgAudio = nullptr;
    QLabel *m_bgVideo = nullptr;
    QWidget *m_boxUser = nullptr;
    QWidget *m_userRowBox = nullptr;
    QWidget *m_nameAreaBox = nullptr;
    QLabel *m_lblName = nullptr;
    QStackedWidget *m_boxStack = nullptr;
    LevelMeter *m_micBackBox = nullptr;
    QStackedWidget *m_vsStack = nullptr;
    VideoImageButton *m_imgPublishVideo = nullptr;
    VideoImageButton *m_imgPublishAudio = nullptr;
    VideoImageButton *m_imgVideo = nullptr;
    VideoImageButton *m_imgSound = nullptr;
    VideoImageButton *m_imgHide = nullptr;
    QWidget *m_micBox = nullptr;
    VideoImageButton *m_micPublishAudio = nullptr;
    QLabel *m_txtPolling = nullptr;
    QWidget *m_locationBox = nullptr;
    QLabel *m_txtNumber = nullptr;
    QWidget *m_numberImageBox = nullptr;
    QLabel *m_imgNumberBg = nullptr;
    QLabel *m_imgNumberTens = nullptr;
    QLabel *m_imgNumberUnits = nullptr;
};

// The video wall's cell is the same class (made with VideoCellKind::Wall).
using UIVideosListItem = UIVideoListItem;
