#pragma once

#include "common/DragMover.h"
#include "model/QvliveModelTypes.h"
#include "viewkit/RecordWatch.h"

#include <QFrame>
#include <QPointer>

class QLabel;
class QStackedWidget;
class VideoImageButton;
class VideoView;

// The zoomed-video window: a movable pop-up that shows one participant's video enlarged under a
// title bar with their name, a button that shrinks it to a bar at the bottom-left of the room
// and back, and a close button. There is one at a time (`win`); `show` always makes a new one.
// `close` stops the video, clears the participant and tells whoever opened the window
// (`closeVideoWinEvent`, carrying the participant's identifier); the opener takes the window off
// the screen (`takeDown`) and resumes its own video.
class UIVideoWin : public QFrame
{
    Q_OBJECT
public:
    // Closes the current window, then opens a new one for `user` over `parent` (the application
    // when null), sized from the room's height, centred on the stage.
    static UIVideoWin *show(const qvlive::UserPtr &user, QWidget *parent = nullptr);
    // The current window: the last one shown, kept after it closed (with no user).
    static UIVideoWin *win() { return s_win.data(); }
    // Whether a window is on the screen.
    static bool isShown() { return s_win && s_win->isVisible(); }
    static void close();

    ~UIVideoWin() override;

    qvlive::UserPtr user() const { return m_user; }
    void setUser(const qvlive::UserPtr &user);
    double winMode() const { return m_winMode; }
    int winWidth() const { return m_winWidth; }
    int winHeight() const { return m_winHeight; }
    double tmpX() const { return m_tmpX; }
    double tmpY() const { return m_tmpY; }

    // 1: full size at the remembered position; any other mode: the minimised bar.
    void resetWin(double mode);
    void playVideo();
    void setUserListener(const qvlive::UserPtr &user);

    // Stops the video, clears the participant and takes the window off the screen, without a
    // close notice (the listening opener does this).
    void takeDown();

    VideoView *vvVideo() const { return m_vvVideo; }
    QStackedWidget *videoStack() const { return m_videoStack; }
    QWidget *headBox() const { return m_headBox; }
    QLabel *ssLabel() const { return m_ssLabel; }
    QWidget *resetBox() const { return m_resetBox; }
    QWidget *closeBox() const { return m_closeBox; }
    VideoImageButton *imgReset() const { return m_imgReset; }
    VideoImageButton *imgClose() const { return m_imgClose; }
    QLabel *bgImage() const { return m_bgImage; }
    QWidget *boxUser() const { return m_boxUser; }
    bool isDragging() const { return m_drag.isDragging(); }

signals:
    // "closeVideoWinEvent": the window closed; the identifier of the participant it showed
    // (empty for a participant without one).
    void closeVideoWinEvent(const QString &userID);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    explicit UIVideoWin(QWidget *parent = nullptr);
    void buildChildren();
    void bindModel();
    void init();
    void refresh();
    void setWinSize(int width, int height);
    // The full size for the current room height: 640 x 480, or 4:3 within a lower room.
    void fullSize();

    static inline QPointer<UIVideoWin> s_win;

    qvlive::UserPtr m_user;
    double m_winMode = 1;
    int m_winWidth = 0;
    int m_winHeight = 0;
    double m_tmpX = 0;
    double m_tmpY = 0;
    DragMover m_drag{this};
    RecordWatch m_userWatch{this, {QStringLiteral("name")}, [this](const QString &) { refresh(); }};

    QWidget *m_titleBar;
    QWidget *m_headBox;
    QLabel *m_ssLabel;
    QWidget *m_resetBox;
    VideoImageButton *m_imgReset;
    QWidget *m_closeBox;
    VideoImageButton *m_imgClose;
    QWidget *m_videoArea;
    QStackedWidget *m_videoStack;
    VideoView *m_vvVideo;
    QWidget *m_bgBox;
    QLabel *m_bgImage;
    QWidget *m_boxUser;
};
