#pragma once

#include "view/share/LiveStreamView.h"

class ElidedLabel;
class LevelMeter;
class VideoImageButton;
class QStackedWidget;

// One participant's handwriting pad: plays the writer's "hw_" stream with their name and
// microphone level over it; the holder sets `user` (the presenter's or the other writer's, as
// the room logic names them). A new writer stops what played and, for anyone but the local
// user, starts the new stream. On the small picture of the other writer, the pointer brings
// up a button that hides it. A stalled stream is played again.
class UIHandwriteVideo : public LiveStreamView
{
    Q_OBJECT
public:
    explicit UIHandwriteVideo(QWidget *parent = nullptr);

    qvlive::UserPtr user() const { return m_user; }
    void setUser(const qvlive::UserPtr &user);
    bool isHideButton() const { return m_isHideButton; }
    void setIsHideButton(bool on);

    // Reacts to a new writer: nobody or the local user stops the pad; another participant
    // plays.
    void opHandWriting(const qvlive::UserPtr &user);
    void playHandwrite(const qvlive::UserPtr &user);
    void stopHWAll() { stopHWInStream(); }
    void stopHWInStream();

    QStackedWidget *outerStack() const { return m_outerStack; }
    QStackedWidget *boxStack() const { return m_boxStack; }
    ElidedLabel *lblName() const { return m_lblName; }
    LevelMeter *levelMeter() const { return m_level; }
    VideoImageButton *imgHide() const { return m_imgHide; }
    QWidget *handwriteUI() const { return m_handwriteUI; }

protected:
    QWidget *pictureHolder() const override { return m_handwriteUI; }
    qvlive::UserPtr watchedUser() const override { return m_user; }
    void replay() override { playHandwrite(m_user); }
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void refresh();
    bool isLocal(const qvlive::UserPtr &user) const;

    qvlive::UserPtr m_user;
    QMetaObject::Connection m_nameWatch;
    bool m_isHideButton = false;
    QStackedWidget *m_outerStack = nullptr;
    QWidget *m_canvas = nullptr;
    QWidget *m_handwriteUI = nullptr;
    QWidget *m_topBar = nullptr;
    ElidedLabel *m_lblName = nullptr;
    QStackedWidget *m_boxStack = nullptr;
    LevelMeter *m_level = nullptr;
    VideoImageButton *m_imgHide = nullptr;
};
