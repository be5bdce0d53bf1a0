#pragma once

#include "common/ElidedLabel.h"
#include "model/RightPanelView.h"

#include <QFrame>
#include <QHash>

#include <functional>

class ImageFillBox;
class PanelBindings;
class PanelToolButton;
class QLabel;
class QStackedWidget;
class UIMessage;
class UIUserList;
class UIVideo;
class UIVideoLayoutArea;

// The right-hand classroom panel: the room-mode row and the presenter's video with the small
// picture of the speaker (or the stage layout in discussion mode) and the classroom tool bar,
// or, on the video wall, the wall's tool panel in their place; below them the chat and the user
// list. Everything it shows follows the room model through its bindings; every action is a
// classroom request (only teaching mode and the way home from the wall also change the local
// room at once). It registers itself as the model's `uiRight`.
class UIRight : public QFrame, public RightPanelView
{
    Q_OBJECT
public:
    // Plays the presenter's and the speaker's videos afresh (all, or one user's).
    void replayAllVideo() override;
    void replayVideo(const QString &userID) override;
    explicit UIRight(QWidget *parent = nullptr);
    ~UIRight() override;

    // ---- classroom controls
    void roomTrainMode();
    void backHome();
    void roomDiscussMode(const QString &layout);
    void setLayout(const QString &layout);
    void setVideosLayout(const QString &layout);
    // Hands up for the stage (or off it); joining at most once per 3 s.
    void queueMicHandle();
    // Hands up for the wall (or off it); each way at most once per 3 s.
    void queueMicVideosHandle();
    // In teaching mode with the automatic microphone on and nobody speaking, the own
    // participant whose hand is up in the user list takes the floor.
    void goOnMic();
    void setBandwidthMode(bool on);
    void showVideoLayoutMenu(QWidget *anchor);
    void showVideosLayoutMenu(QWidget *anchor);
    // The sound menu, on tablets and phones only.
    void showSoundWin(QWidget *anchor);
    void showAdvSetting();
    void setGainMute();

    // ---- video box
    // Makes the speaker's video the large one (true) or the presenter's; with synchronisation
    // on, the others follow. A repeated call changes and sends nothing.
    void switchVideo(bool switched);
    void hideVideoBox();
    void showVideoBox();
    void shVideoBox();
    // A vertical swipe: up (-1) folds the video box away, down (1) brings it back.
    void onSwipe(int offsetY);
    // The soft keyboard of the chat input came up over `keyboardHeight` pixels, or went down.
    void onBefore(int keyboardWidth, int keyboardHeight);
    void onAfter();
    bool skFlag() const { return m_skFlag; }
    void fullVideosScreen();
    void exitFullScreen();
    void exitFullScreenHandler(bool displayIsFullScreen);

    // ---- children
    UIVideo *serverVideoView() const { return m_serverVideoView; }
    UIVideo *micVideoView() const { return m_micVideoView; }
    UIMessage *uiMessage() const { return m_uiMessage; }
    UIUserList *uiUserList() const { return m_uiUserList; }
    UIVideoLayoutArea *uiVideoLayoutArea() const { return m_uiVideoLayoutArea; }
    QWidget *rightContainer() const { return m_rightContainer; }
    QStackedWidget *upStack() const { return m_upStack; }
    QWidget *videoBox() const { return m_videoBox; }
    QWidget *toolBox() const { return m_toolBox; }
    QWidget *muBox() const { return m_muBox; }
    QWidget *maxVideo() const { return m_maxVideo; }
    QWidget *minVideo() const { return m_minVideo; }
    QWidget *minVideoFrame() const { return m_minVideoFrame; }
    QLabel *imgHide() const { return m_imgHide; }
    QStackedWidget *micStack() const { return m_micStack; }
    QStackedWidget *cStack() const { return m_cStack; }
    QStackedWidget *handStack() const { return m_handStack; }
    QWidget *modeButton(const QString &id) const { return m_modeButtons.value(id); }
    QLabel *modeArrow(const QString &id) const { return m_arrows.value(id); }
    ElidedLabel *modeLabel(const QString &id) const { return m_modeLabels.value(id); }
    PanelToolButton *toolButton(const QString &id) const { return m_tools.value(id); }
    QStringList toolButtonNames() const;
    PanelBindings *bindings() const { return m_bindings; }

    // A press on a mode-row button, as the pointer gives it ("tBox", "dmButton", "vmBox",
    // "qhButton", "daButton", "imgHide").
    void pressModeButton(const QString &id);

    static constexpr int kThrottleMs = 3000;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildVideoBox();
    QWidget *buildModeRow(QWidget *parent);
    QWidget *buildPresenterArea(QWidget *parent);
    QWidget *buildControlBar(QWidget *parent);
    void buildToolBox();
    void buildMuBox();
    PanelToolButton *makeTool(const QString &id, QWidget *parent, bool wallBar);
    void clickTool(const QString &id);
    void bindModel();
    void bindTools();
    void watchModel();
    void setVideoBoxHeight(int height);
    void layoutColumn();
    bool throttled(double &last);
    // Names the own participant as the operator of a mode or layout change.
    template <typename ChangeEvent>
    void stampOperator(ChangeEvent &event) const;

    PanelBindings *m_bindings;
    QWidget *m_rightContainer;
    QStackedWidget *m_upStack;
    QWidget *m_videoBox = nullptr;
    QWidget *m_toolBox = nullptr;
    QWidget *m_toolPanel = nullptr;
    QWidget *m_muBox = nullptr;
    QWidget *m_controlBar = nullptr;
    QWidget *m_tBox = nullptr;
    QStackedWidget *m_cStack = nullptr;
    QStackedWidget *m_micStack = nullptr;
    QStackedWidget *m_handStack = nullptr;
    QWidget *m_maxVideo = nullptr;
    QWidget *m_minVideo = nullptr;
    QWidget *m_minVideoFrame = nullptr;
    QLabel *m_imgHide = nullptr;
    UIVideo *m_serverVideoView = nullptr;
    UIVideo *m_micVideoView = nullptr;
    UIVideoLayoutArea *m_uiVideoLayoutArea = nullptr;
    UIMessage *m_uiMessage = nullptr;
    UIUserList *m_uiUserList = nullptr;
    QHash<QString, QWidget *> m_modeButtons;
    QHash<QString, ElidedLabel *> m_modeLabels;
    QHash<QString, QLabel *> m_modeImages;
    QHash<QString, QLabel *> m_arrows;
    QHash<QString, PanelToolButton *> m_tools;
    bool m_skFlag = false;
    // The column's top inside the frame when the keyboard is down.
    int m_columnTop = 0;
};
