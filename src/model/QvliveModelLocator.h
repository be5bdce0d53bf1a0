#pragma once

#include "framework/BaseModelLocator.h"
#include "model/QvliveModelConstants.h"
#include "model/QvliveModelProperties.h"
#include "model/OwnSwitchAnswers.h"
#include "model/RecordsAwaitingRoomData.h"

#include <QHash>
#include <QPoint>
#include <QSize>

#include <functional>
#include <memory>

class AssetImage;
class SharedFileBoard;
class Message;
class User;
class QComboBox;
class QGraphicsEffect;
class QLabel;
class UIToolTip;
namespace pugi {
class xml_node;
}

// The room model: the one object that holds every observable property of the room and of the
// client, the class-level constants, the references to the views, the retry timers and the
// periodic task list. Reached through getInstance(); any other construction is refused.
//
// The user's `password` (and the room's `roomPassword`) are held here for the login requests;
// nothing in the model prints, logs or shows them.
class QvliveModelLocator : public BaseModelLocator
{
    Q_OBJECT
    // Only getInstance() can make one, so only getInstance() can construct the model.
    struct SingletonEnforcer {};

public:
    // Refused with std::logic_error unless called by getInstance() (that is, with the enforcer).
    explicit QvliveModelLocator(const SingletonEnforcer *enforcer);
    ~QvliveModelLocator() override;

    CLASSROOM_STATIC_PROPERTIES(QvliveModelLocator, QVLIVE_MODEL_CONSTANTS)
    CLASSROOM_PROPERTIES(QvliveModelLocator, QVLIVE_MODEL_PROPERTIES)

public:
    static constexpr const char *kRefusalMessage =
        "Only one QvliveModelLocator instance may exist: use QvliveModelLocator::getInstance()";

    static QvliveModelLocator *getInstance();
    // Drops the instance so that a test starts from a fresh model; never called by the
    // application.
    static void destroyInstanceForTesting();

    // Views the model refers to by a weak reference and that nothing else owns while no parent
    // holds them (the video layouts): the model deletes those still without a parent when it
    // goes.
    void adoptView(QWidget *view);

    // Time formats of the model's own date texts ("JJ:NN:SS" is hours 0-23, minutes, seconds).
    QString dateFormat() const { return m_dateFormat; }
    QString uniqueCodeDateFormat() const { return m_uniqueCodeDateFormat; }
    void setUniqueCodeDateFormat(const QString &format) { m_uniqueCodeDateFormat = format; }

    // Configuration text as the model stores it: null, "null" and "undefined" become empty.
    static QString replaceNull(const QString &text);

    // The periodic task tick: one call of every live entry of `taskArray`, in list order.
    void executeTaskMain();
    // Stops the running tick (named by `taskInt`) and starts a new one every `publicTaskDelay`
    // milliseconds, so that exactly one tick runs; `taskInt` names the new one.
    void restartTaskTick();
    void stopTaskTick();
    bool isTaskTickRunning() const;

    // Retry and wait timers: a start gives the timer `handler` as its tick listener unless it
    // already has one, then starts it unless it runs; a stop stops it and keeps the listener.
    // The reconnection timers run only while `reconnectFlag` is set: starting does nothing
    // without it, and clearing it stops them all (stopReconnecting).
    void startChatReconnected(const std::function<void()> &handler);
    void stopChatReconnected();
    void startPublishVideoReconnected(const std::function<void()> &handler);
    void stopPublishVideoReconnected();
    void startVideoReconnected(const std::function<void()> &handler);
    void stopVideoReconnected();
    void stopReconnecting();
    void startWaitChatConnectOk(const std::function<void()> &handler);
    void stopWaitChatConnectOk();
    void startWaitPublishChatConnectOk(const std::function<void()> &handler);
    void stopWaitPublishChatConnectOk();
    // What the publish connection's wait looks for has come (the room's data, the connection the
    // own stream goes on): it looks now, not up to a tick later.
    void endWaitPublishChatConnectOkNow();
    void startRePublishVideoStream(const std::function<void()> &handler);
    void stopRePublishVideoStream();

    // Sizes the shared player from the player area: a 4:3 picture at most 640 x 480 that leaves
    // 50 pixels and the control bar free, then asks the player window to lay itself out through
    // its slot or invokable `resetSizeVideo()`.
    void setPlayerWH(int width, int height);

    // Rebuilds `tipsList` from the language texts "Tip1" .. "Tip<tipSize>", at most MAX_TIPS.
    static constexpr int MAX_TIPS = 100;
    void rebuildTipsList(int tipSize, const LanguageLookup &languageText);

    // Sets the client area and recomputes the heights of the room's areas from it.
    void setRoomSize(double width, double height);
    // The room view's caps at each of its re-initialisations: the document and on-demand player
    // sizes stay 100 pixels inside the room, and so does the camera photo.
    void applyRoomViewCaps();

    // Management notifications whose operator waits for the user list of the room data.
    RecordsAwaitingRoomData &recordsAwaitingRoomData() { return m_recordsAwaitingRoomData; }
    // The own camera and microphone switches the room has still to answer.
    OwnSwitchAnswers &ownSwitchAnswers() { return m_ownSwitchAnswers; }

private:
    void createTimers();
    void startTimer(const qvlive::TimerPtr &timer, const std::function<void()> &handler);
    static void stopTimer(const qvlive::TimerPtr &timer);

    QString m_dateFormat;
    QString m_uniqueCodeDateFormat;
    QList<QPointer<QWidget>> m_adoptedViews;
    // The running task tick; `taskInt` is its handle.
    std::unique_ptr<platform::device::Timer> m_taskTick;
    quint32 m_lastTaskHandle = 0;
    // Timers that already have a tick listener.
    QHash<const platform::device::Timer *, bool> m_timerHasListener;
    RecordsAwaitingRoomData m_recordsAwaitingRoomData;
    OwnSwitchAnswers m_ownSwitchAnswers;

    static QvliveModelLocator *s_instance;

    // ==== Room logic: connections, chat lines, utilities, room data, removal, room edits, ====
    // ==== settings stores and user lookups. Defined in QvliveModelLocator<Area>.cpp.       ====
public:
    // Connections and leaving (QvliveModelLocatorConnection.cpp).
    void connectVideo(bool publish, const QString &rtmp = QString());
    QString getRtmptChat();
    QString getRtmptVideo();
    QString getRtmptPublishVideo();
    QString getRtmp(const QString &address) const;
    QString getRtmpRecord();
    static QString getRtmpIP(const QString &address);
    void setSpeed(const QString &rtmp, const QString &speed, double bytesLoaded);
    void setRemoteSpeed(const QString &rtmp, const QString &speed, double bytesLoaded);
    // Named after the room's leaving; QObject's own disconnect stays reachable as
    // QObject::disconnect.
    void disconnect(const QString &reason);
    void red5Disconnect();
    // Ends the play and publish video connections and their retries for good, after the room
    // has ended: the next entry opens its own (`disconnect` leaves them to the reconnection).
    void closeVideoConnections();
    void clearRoomData();
    void closeWin(const QString &reason = QString());
    void exitRoom();
    static QString policyFileAddress(const QString &address, const QString &root);
    void loadPolicyFile(const QString &address, const QString &root);
    void rePlayAllVideo();
    void rePlayVideo(const QString &userID);

    // Capture sizes and the own-publishing rule (QvliveModelLocatorCapture.cpp).
    int getDefaultVideoBandwidth(double width) const;
    static double getDefaultVideoModeHeight(double width);
    static double getUpVideoModeWidth(double width);
    static double getDownVideoModeWidth(double width);
    static double getDefaultVideoModeWidth(double width);
    // Fresh H.264 encoder settings (baseline, level 2.2) in `h264Settings`.
    void renewH264Settings();
    bool checkNeedPublishMySelf() const;
    // The capture size `width` x `height` in the model and on the camera (with the bandwidth of
    // that width and the current quality); on a server cluster the own stream is published again.
    void applyCaptureSize(int width, int height);
    // When the user is to publish: stop the own stream now and publish it again 3,000 ms later
    // (a server cluster needs the pause). Calls within the wait make one publish, after the last.
    void republishOwnVideo();
    static constexpr int kRepublishDelayMs = 3000;

    // Camera and microphone set-up (QvliveModelLocatorDevices.cpp).
    // The camera at `index` (-1: the first usable one), never the screen-capture camera; sets
    // `camIndex` and `currentCam`.
    qvlive::CameraPtr getCamera(int index);
    bool judgeVideoCamera(const QString &name) const;
    // The echo-cancelling microphone at `index` set up with the configured codec and
    // processing; sets `micIndex` and `currentMic`. Null (and nothing changed) without one.
    qvlive::MicrophonePtr getEnhancedMic(int index);

    // Chat lines and system notices (QvliveModelLocatorChat.cpp).
    void setMessageItemRenderer(const Message &message, double color = 0);
    void setSystemItemRenderer(const QString &text, double color = 0xFF0000,
                               const QString &title = QStringLiteral("[System]"));
    void clearMessageMsgBox(int max = 100);
    void printLog(const QString &text);

    // Language, text, links, sounds and view helpers (QvliveModelLocatorUtil.cpp).
    void changeLang(const QString &lang);
    static QString getCircledNum(int n);
    static QString cutString(const QString &text, int max);
    QString encodeChinese(const QString &text) const;
    QString replaceXmlData(const QString &text) const;
    static QString getDateTime(const QString &pattern);
    bool locationUrl(const QString &url);
    bool openUrl(const QString &url, const QString &target = QStringLiteral("_blank"));
    bool downloadUrl(const QString &url, const QString &fileName = QString(),
                     const QString &target = QStringLiteral("_blank"));
    bool downloadFile(const QString &url, const QString &fileName);
    void copyUserNameHandle(const QString &text);
    void loaderLocal(const QString &url);
    void loadSound(const QString &url, int loop);
    static QString defaultHeadImgName(const platform::Value &user);
    // The registry image for that name; null while the registry has no such image.
    static const AssetImage *getDefaultHeadImg(const platform::Value &user);
    // A head image that failed to load shows the default head image instead.
    static void setDefaultHeadImg(QLabel *target, const platform::Value &user);
    // A text tooltip of at most `maxWidth` pixels (0: the tooltip's own maximum).
    static UIToolTip *createToolTip(int maxWidth = 0);
    // A stretchable background from an image: the inner rectangle from the four edges stretches,
    // the rest keeps its size. Null without an image.
    static QWidget *getScale9Skin(const QImage &image, double width, double height, double top, double left,
                                  double right, double bottom);
    static void setScale9CanvasSkin(QWidget *group, const QImage &image, double width, double height, double top,
                                    double left, double right, double bottom);
    // The glow of the handwriting view.
    static QGraphicsEffect *getBitmapFilter();
    void hideVolumeVSlider();
    void hideDibblingVolumeVSlider() {}
    void noOperate() {}
    void hideLayoutMenu() {}
    static QPoint toolTipPosition(const QPoint &tipPos, const QSize &tipSize, const QPoint *targetCorner,
                                  int dx, int dy, bool toLeft, bool above);

    // Room data (QvliveModelLocatorRoomData.cpp); `user` is the login reply's user element.
    void initializeUser(const pugi::xml_node &user);
    void enterRoom(const QString &roomID);
    // The room's record and file addresses from a roomInfo reply's `room` element, each from the
    // configuration where the reply gives none; a file root from the file server's address.
    static void completeRoomFiles(Room &room, const pugi::xml_node &element);
    // The fields every request to the web application starts with: the action under the
    // configured parameter name, the current language and a fresh random value.
    platform::Value webRequestForm(const QString &action) const;

    // Removal, dissolution and room edits (QvliveModelLocatorRoomEdits.cpp).
    QString kickLocalSOName() const;
    void kickHandle(const QString &userID);
    void httpDissolveProxy(double lock, const QString &msg);
    void httpEditRoom(const QString &editType, const QString &editData);

    // Local settings stores (QvliveModelLocatorStores.cpp).
    void getSettingLSO();
    void getFontLSO();
    // The one writer of the media settings record: sets `values` on the stored record, keeps
    // every other key, and writes nothing when there is no record (false).
    bool writeMediaSettings(const QList<std::pair<QString, platform::Value>> &values);
    void gainHSliderRelease(double value);
    void soundHSliderRelease(double value);
    // The closing question's kept answer: the room settings' choice below, and the question not
    // asked again.
    void setExitMinTray(bool minimise);
    // The room settings' "Close to tray": what a kept closing choice does, stored like it; whether
    // the closing question is asked stays as it is. False when nothing was stored.
    bool setCloseToTray(bool minimise);
    bool getAutomaticLogin() const;
    void setAutomaticLogin(bool flag);
    QString rememberLocalSOName() const;

    // View flags and user lookups (QvliveModelLocatorLookups.cpp).
    qvlive::UserPtr getUser(const QString &id) const;
    qvlive::UserPtr getAll() const;
    void selectUser(const qvlive::UserPtr &user);
    QString getOperatorTitle(const QString &userType, double roomAdmin, double visitor) const;
    QString getSelfTitle() const;
    void setMinHandwriteVideoFlag(bool flag) { setMinHandwriteFlag(flag); }
    void enterState();
    // Selects in a language choice the entry of `langList` that is the current language.
    void cbLangChange(QComboBox *list) const;
    // Hover styling of a labelled icon: label colour, a soft shadow and the icon.
    static void trMouseOver(QLabel *image, QLabel *label, const AssetImage &icon);
    static void trMouseOut(QLabel *image, QLabel *label, const AssetImage &icon);
    // ==== end of the room logic block ====

    // ==== Room logic: modes, synchronised operations, whiteboard tabs and shared files. ====
public:
    // Room modes and layouts (QvliveModelLocatorModes.cpp).
    // Cells of the stage layout: `LAYOUT_MIN_NUM` while the room names none.
    int getLayoutNum() const;
    // After a mode or layout change and each polling step: every user-list entry becomes a
    // fresh record with the microphone queue emptied, marked by whether the current grid shows
    // it; with `publishOwn` the own camera starts when the own user has a cell, and with
    // `refreshWindows` the pickers and the polling window take the rows.
    void refreshGridUserList(bool publishOwn, bool refreshWindows);
    // The record of the user's cell on the stage or the wall, whichever the room shows; null
    // in teaching mode or when no cell of the grid shows him.
    qvlive::UserPtr gridVideoUser(const QString &userID) const;

    // Synchronised operations (QvliveModelLocatorSynch.cpp).
    void setSynchOperate(bool on);
    // The one gate through which views send their synchronised operations. Sends are dropped
    // while a received operation is being applied (see SynchOperateScope).
    void dispatcherSynchOperateEvent(const QString &operateUserID, const QString &operateCode,
                                     const platform::Value &operateObj);
    void setVideoDisplayModeHandle(int mode);

    // Whiteboard tabs and shared files (QvliveModelLocatorShareFiles.cpp).
    // The whiteboard of a tab number, or null (also while there is no whiteboard workspace).
    SharedFileBoard *tabFileBoard(double tab) const;
    // Whether the current user may open a file for the whole room: a room manager, or the user
    // who holds the microphone. The one rule of every control that opens a file.
    bool mayOpenShareFile() const;
    // What opening a shared file for the room came to.
    enum class FileOpening { Opened, NotAllowed, NotShown };
    // Opens the file for the room: a sound in the shared player, a picture or a document's
    // pages on the shown whiteboard. Nothing is sent and nothing changes when
    // mayOpenShareFile() refuses (NotAllowed) or when the file is of a kind neither shows
    // (NotShown: a movie, or any type the room does not page).
    FileOpening openShareFile(const platform::Value &item);
    // Whether the whiteboards show files of this type: pictures, and documents by their
    // converted pages.
    bool boardShowsFileType(const QString &fileType) const;
    qvlive::ShareFilePtr getShareFile(const QString &id) const;
    void closeShareFileMenu();
    QString replaceSuffix(const QString &converType, const QString &url, const QString &fileType, int count,
                          int currentCount) const;
    QString replaceVideoSuffix(const QString &url, const QString &fileType) const;
    QString replaceFserverUrl(const QString &url) const;
    // ==== end of the second room logic block ====

    // ==== Room logic, second half: the microphone queue, videos in cells, rights, publishing, ====
    // ==== devices and remote settings. Defined in QvliveModelLocator<Area>.cpp.              ====
    // The context-menu event that some of these take in the menus is never read; they leave it out.
public:
    // Microphone queue and speaking (QvliveModelLocatorMic.cpp).
    // Asks for the floor; a second request within 3,000 ms (monotonic clock) is dropped.
    void queueMic();
    void onMic(const qvlive::UserPtr &user);
    void downMic(const QString &userID);
    void onMicHandle(const QString &userID);
    void downMicHandle(const QString &userID, bool confirm);
    void setAutoMic();
    // Replaces the first entry of `list` with that `id` by a new user record made from it with
    // `change` applied, so that a sorted list re-sorts and its rows redraw. False without one.
    // The shown position of the first entry of `list` with that `id`, or -1.
    static int listIndexOf(const qvlive::ListPtr &list, const QString &id);
    static bool updateListUser(const qvlive::ListPtr &list, const QString &id, const std::function<void(User &)> &change);
    // The same for every entry of `list`, in one go.
    static void updateAllListUsers(const qvlive::ListPtr &list, const std::function<void(User &)> &change);
    bool updateUserListEntry(const QString &id, const std::function<void(User &)> &change)
    {
        return updateListUser(userList(), id, change);
    }

    // Videos on the stage and the wall (QvliveModelLocatorVideos.cpp).
    // What became of a request to put a participant's video into a cell: sent, or why not (the
    // room shows another mode, the cells are full (already told to the user), nobody in the room
    // has that id, the video is held in its cell already).
    enum class CellRequest { Sent, OtherMode, Full, NoUser, AlreadyHeld };
    CellRequest hugUpVideoHandle(const QString &userID, const QString &limitPublishAudio);
    void hugDownVideoHandle(const QString &userID, const QString &userName);
    CellRequest holdUpVideosHandle(const QString &userID, const QString &limitPublishAudio);
    void holdDownVideosHandle(const QString &userID, const QString &userName);
    void doubleClickSelfVideo();

    // Rights and limits (QvliveModelLocatorRights.cpp).
    void forbidAllMessageHandle();
    void allowAllMessageHandle();
    void forbidAllAudioHandle();
    void allowAllAudioHandle();
    void forbidAllVideoHandle();
    void allowAllVideoHandle();
    void banManageHandle(const QString &userID);
    void allowManageHandle(const QString &userID);

    // Publishing the own audio and video (QvliveModelLocatorPublish.cpp).
    void setPublishVideo();
    void setPublishAudio();
    bool getVideoFlag(const QString &userID) const;
    // The own camera or microphone flag changed: when this client publishes, its stream follows
    // the flags (a running one goes on, only the switched medium changing).
    void followOwnDeviceSwitch();
    // Follows the own flags, then tells the room the own record under the publishing event `type`.
    void announcePublishing(const QString &type);

    // Camera and microphone set-up (QvliveModelLocatorDevices.cpp).
    // (getCamera, judgeVideoCamera and getEnhancedMic are declared with the capture sizes.)
    QString selectOtherCamera(const QString &name) const;
    bool judgeMuted() const;
    void chagePublishCamera(int index);

    // Remote settings (QvliveModelLocatorRemote.cpp).
    void sendRemoteCMD(const platform::Value &user, const QString &settingCode, const QString &settingValue);
    // ==== end of the second-half block ====
};
