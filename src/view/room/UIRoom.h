#pragma once

#include "model/PollingTurns.h"
#include "model/RoomFrameView.h"
#include "model/TaskObject.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class CameraVideo;
class LocalVideoPublisher;
class QFrame;
class QLabel;
class QStackedWidget;
class UIBase;
class UIConnectionNotice;
class UIHandwrite;
class UIPlayer;
class UIRight;
class UIShareScreen;
class UITabNavigator;
class UITop;
class UIVideos;
class AssetImage;

// The room view: the frame of the classroom. The top bar, a middle band with the main stack
// (the navigation bar over the panel stack of whiteboard, screen share, handwriting and player;
// or the video wall in room mode 2) beside the right-hand panel, the bottom bar, and the local
// publisher; over the top of the middle band, the notice of a lost connection. It meets the room's data whichever comes first (`initRoomFlag` and
// `loadRoomDataFlag`) and sets itself up from it at each arrival. On the presenter's client it
// joins the task list once and runs the room's video polling on the 500 ms tick.
class UIRoom : public QWidget, public TaskObject, public RoomFrameView
{
    Q_OBJECT
public:
    // The panels of the panel stack, in its order.
    enum class Panel { WhiteBoard, ShareScreen, Handwrite, Player };

    explicit UIRoom(QWidget *parent = nullptr);
    ~UIRoom() override;

    // Creation complete: runs once (queued from the constructor; a direct call runs it then).
    void init();
    void initRoomData();
    // Sets the room view up from the model; runs at every arrival of the room's data.
    void reInit();
    void loadShareFileData();
    // Replaces the model's shared-file list by the files of a "listUploadFile" reply that are
    // public, the room's, the user's own (`selfId`) or, for an administrator, anybody's, newest
    // first. A reply that is no list changes nothing (false).
    static bool applyShareFileList(const QString &reply, const std::optional<QString> &selfId, bool admin);
    void showMessageList();
    // Stops the local publisher and, while the own participant speaks, gives the microphone up.
    void closeLocalDevice();
    void closeNetConnection();

    // The presenter's video polling on the task tick.
    void executeTask() override;
    void polling();

    // Shows a panel in the panel stack, here only: nothing is sent to the others.
    void selectPanel(Panel panel);
    void showWhiteboardPanel() override { selectPanel(Panel::WhiteBoard); }
    void closeShareFileWindow() override;
    Panel shownPanel() const;
    // The panels, each shown here and, with synchronised operation on, on every other client.
    void showWhiteboard();
    void showScreenShare();
    void showHandwrite();
    void showPlayer();
    void showAppMenu();
    void showSSScaleMenu(QWidget *box);
    void setRightWidth(int width);
    void naviMouseOver(int index, QLabel *image, QLabel *label, const AssetImage &picture);
    void naviMouseOut(int index, QLabel *image, QLabel *label, const AssetImage &picture);

    int reInitCount() const { return m_reInitCount; }
    int cntExcuteTime() const { return m_cntExcuteTime; }

    UITop *uiTop() const { return m_uiTop; }
    QWidget *middleBand() const { return m_middleBand; }
    QStackedWidget *mStack() const { return m_mStack; }
    QWidget *leftBox() const { return m_leftBox; }
    QWidget *naviBar() const { return m_naviBar; }
    QStackedWidget *tabStack() const { return m_tabStack; }
    QWidget *whiteBoardArea() const { return m_whiteBoardArea; }
    QWidget *shareScreenArea() const { return m_shareScreenArea; }
    QWidget *handwriteArea() const { return m_handwriteArea; }
    QWidget *playerArea() const { return m_playerArea; }
    UITabNavigator *tabNavigator() const { return m_tabNavigator; }
    UIShareScreen *uiShareScreenArea() const { return m_uiShareScreenArea; }
    UIHandwrite *uiHandwriteArea() const { return m_uiHandwriteArea; }
    UIPlayer *uiPlayerArea() const { return m_uiPlayerArea; }
    UIRight *rightBox() const { return m_rightBox; }
    UIVideos *uiVideos() const { return m_uiVideos; }
    UIBase *uiBase() const { return m_uiBase; }
    UIConnectionNotice *connectionNotice() const { return m_connectionNotice; }
    CameraVideo *cameraVideo() const { return m_localVideo; }
    // The local camera and microphone publisher, null while there is none.
    static LocalVideoPublisher *localVideo();
    QFrame *sBox() const { return m_sBox; }
    QWidget *acBox() const { return m_acBox; }
    QLabel *sharerLabel() const { return m_sharerLabel; }
    QLabel *scaleLabel() const { return m_scaleLabel; }
    // The navigation entry of `index` (0 to 4), its icon and label, and its selection highlight
    // (null for the applications entry).
    QWidget *naviEntry(int index) const { return m_entries.at(index).entry; }
    QLabel *naviImage(int index) const { return m_entries.at(index).image; }
    QLabel *naviLabel(int index) const { return m_entries.at(index).label; }
    double highlightOpacity(int index) const;

Q_SIGNALS:
    void reInitialised();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QWidget *entry = nullptr;
        QWidget *highlight = nullptr;
        QLabel *image = nullptr;
        QLabel *label = nullptr;
    };
    QWidget *buildNaviBar(QWidget *parent);
    QWidget *buildShareScreenToolbar(QWidget *parent);
    void bindModel();
    QWidget *panelWidget(Panel panel) const;
    void showPanel(Panel panel);
    void followTabStack();
    void placeAppEntry();

    UITop *m_uiTop = nullptr;
    QWidget *m_middleBand = nullptr;
    QStackedWidget *m_mStack = nullptr;
    QWidget *m_leftBox = nullptr;
    QWidget *m_naviBar = nullptr;
    QStackedWidget *m_tabStack = nullptr;
    QWidget *m_whiteBoardArea = nullptr;
    QWidget *m_shareScreenArea = nullptr;
    QWidget *m_handwriteArea = nullptr;
    QWidget *m_playerArea = nullptr;
    UITabNavigator *m_tabNavigator = nullptr;
    UIShareScreen *m_uiShareScreenArea = nullptr;
    UIHandwrite *m_uiHandwriteArea = nullptr;
    UIPlayer *m_uiPlayerArea = nullptr;
    UIRight *m_rightBox = nullptr;
    UIVideos *m_uiVideos = nullptr;
    UIBase *m_uiBase = nullptr;
    UIConnectionNotice *m_connectionNotice = nullptr;
    CameraVideo *m_localVideo = nullptr;
    QFrame *m_sBox = nullptr;
    QWidget *m_acBox = nullptr;
    QWidget *m_appSeparator = nullptr;
    QLabel *m_sharerLabel = nullptr;
    QLabel *m_scaleLabel = nullptr;
    QList<Entry> m_entries;
    bool m_initDone = false;
    int m_reInitCount = 0;
    int m_cntExcuteTime = 0;
    // The turns of the running polling; a new run starts with polling off.
    PollingTurns m_pollingTurns;
};
