#pragma once

#include <QWidget>

class LocalVideoPublisher;
class QStackedWidget;

// The room view. This first form meets the room's data: when it initialises its data it sets
// the model's `initRoomFlag` and sets itself up at once if the room's data is already there;
// the room-data handler sets it up when the data comes second, and again on every later room
// data. Its centre stack shows one of four panels. It registers itself as the model's `uiRoom`.
class UIRoom : public QWidget
{
    Q_OBJECT
public:
    enum class Panel { WhiteBoard, ShareScreen, Handwrite, Player };

    explicit UIRoom(QWidget *parent = nullptr);

    void initRoomData();
    // Sets the room view up from the model; may run more than once.
    void reInit();
    int reInitCount() const { return m_reInitCount; }

    // The centre stack and its four panels.
    QStackedWidget *tabStack() const { return m_tabStack; }
    QWidget *whiteBoardArea() const { return m_whiteBoardArea; }
    QWidget *shareScreenArea() const { return m_shareScreenArea; }
    QWidget *handwriteArea() const { return m_handwriteArea; }
    QWidget *playerArea() const { return m_playerArea; }
    // Shows a panel in the centre stack, here only: nothing is sent to the others.
    void selectPanel(Panel panel);
    Panel shownPanel() const;

    // The local camera and microphone publisher, null while there is none.
    static LocalVideoPublisher *localVideo();
    // Stops the local publisher and, while the own participant speaks, asks to leave the floor.
    void closeLocalDevice();

signals:
    void reInitialised();

private:
    QWidget *panelWidget(Panel panel) const;

    int m_reInitCount = 0;
    QStackedWidget *m_tabStack;
    QWidget *m_whiteBoardArea;
    QWidget *m_shareScreenArea;
    QWidget *m_handwriteArea;
    QWidget *m_playerArea;
};
