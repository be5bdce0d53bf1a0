#pragma once

#include "common/SingleWindow.h"
#include "viewkit/ToolWindow.h"

class PlayerWindowLayout;
class QLabel;
class ShareFile;
namespace platform::media {
class MediaFilePlayer;
}

// The on-demand player: plays one shared file for this user alone, with the shared player's
// controls (seek steps, play and pause, loop, volume, close) on the model's on-demand
// properties. Nothing it does reaches the server or the other participants. Opened from the
// player page's "play for me" link; closing it stops the sound.
class UIDibblingWin : public ToolWindow, public SingleWindow<UIDibblingWin>
{
    Q_OBJECT
public:
    static UIDibblingWin *show(const std::shared_ptr<ShareFile> &file, QWidget *parent = nullptr);
    static void close();
    using SingleWindow<UIDibblingWin>::win;
    using SingleWindow<UIDibblingWin>::isShown;

    PlayerWindowLayout *playerLayout() const { return m_layout; }
    platform::media::MediaFilePlayer *media() const { return m_media; }

private:
    friend class SingleWindow<UIDibblingWin>;
    explicit UIDibblingWin(QWidget *parent);
    void closeBoxClicked() override { close(); }
    void play(const std::shared_ptr<ShareFile> &file);

    platform::media::MediaFilePlayer *m_media;
    PlayerWindowLayout *m_layout;
    QLabel *m_fileName = nullptr;
};
