#pragma once

#include "view/share/LiveStreamView.h"

#include <QSize>

class LevelMeter;
class QLabel;
class QScrollArea;
class QStackedWidget;

// The screen-share viewer: plays the "ss_" stream of the participant the room model names as
// `currentShareScreenUser` (never on the sharer's own client), with the sharer's microphone
// level and a loading notice until the stream starts, laid out by the room's zoom `ssScale`;
// an idle page while nobody shares. The room logic starts and stops it; it replays a stream
// that the server refuses or that stays stalled. It registers itself as the model's
// `uiShareScreen`.
class UIShareScreen : public LiveStreamView
{
    Q_OBJECT
public:
    explicit UIShareScreen(QWidget *parent = nullptr);

    // How a zoom fits the sharer's screen into the viewer: the picture's size and whether the
    // viewer scrolls across and down ("auto") or not.
    struct Fit
    {
        QSize picture;
        bool scrollAcross;
        bool scrollDown;
    };
    // -2 fills the viewer, -1 fits the width (keeping the screen's proportions), anything else
    // is the screen's own size. Screen sizes come from peers: held to 0..16384, and a width of
    // 0 fits the width at the viewer's height.
    static Fit fit(double ssScale, QSize viewer, double screenWidth, double screenHeight);

    // Plays the current sharer's stream (a replay when one is held).
    void playShareScreen();
    // On the sharer's own client: nothing to play.
    void publishShareScreen() {}
    // Closes the stream and removes the picture; the stall watch stops.
    void stopSSInStream();
    void stopSSAll() { stopSSInStream(); }

    // The connection the room frame hands over; playing always uses the model's play connection.
    qvlive::NetConnectionPtr netConnection() const { return m_netConnection; }
    void setNetConnection(const qvlive::NetConnectionPtr &connection) { m_netConnection = connection; }

    int playCount() const { return m_playCount; }
    QStackedWidget *ssStack() const { return m_ssStack; }
    QScrollArea *ssBox() const { return m_ssBox; }
    QWidget *shareScreenUI() const { return m_shareScreenUI; }
    QWidget *loadingBox() const { return m_loadingBox; }
    LevelMeter *levelMeter() const { return m_level; }

protected:
    QWidget *pictureHolder() const override { return m_shareScreenUI; }
    qvlive::UserPtr watchedUser() const override;
    void replay() override { playShareScreen(); }
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void bindModel();
    void layOut();
    void showLevel();

    qvlive::NetConnectionPtr m_netConnection;
    int m_playCount = 0;
    QStackedWidget *m_ssStack = nullptr;
    QWidget *m_picturePage = nullptr;
    QScrollArea *m_ssBox = nullptr;
    QWidget *m_shareScreenUI = nullptr;
    QWidget *m_levelBox = nullptr;
    LevelMeter *m_level = nullptr;
    QWidget *m_loadingBox = nullptr;
    QLabel *m_loadingText = nullptr;
};
