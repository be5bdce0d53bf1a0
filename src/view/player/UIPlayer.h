#pragma once

#include <QWidget>

class ClickLabel;
class PlayerWindow;
class QLabel;
class QStackedWidget;
class ShareFile;

// The room's shared-media page. It follows the model's current shared file: a file the player
// plays (an "mp3") shows the player window, sized by the model, and starts playing; anything
// else, or no file, shows a page with one play button that opens the shared-file window. The
// page's own size drives the model's player size.
class UIPlayer : public QWidget
{
    Q_OBJECT
public:
    explicit UIPlayer(QWidget *parent = nullptr);

    // Routes a current shared file (null: none) to the player or to the play-button page.
    void setShareFileListener(const ShareFile *file);

    bool mp3Flag() const { return m_mp3Flag; }
    QStackedWidget *boxStack() const { return m_boxStack; }
    PlayerWindow *playerWindow() const { return m_playerWindow; }
    QLabel *btnPlay() const { return m_btnPlay; }
    ClickLabel *playForMe() const { return m_playForMe; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool playable(const ShareFile *file) const;
    void follow();

    bool m_mp3Flag = false;
    QStackedWidget *m_boxStack;
    QWidget *m_playerRow;
    PlayerWindow *m_playerWindow;
    QWidget *m_playBox;
    QWidget *m_bgBox;
    QLabel *m_btnPlay;
    ClickLabel *m_playForMe;
};
