#pragma once

#include <QWidget>

class UIVideo;

// The right-hand classroom panel. This first form holds the presenter's and the speaker's
// video panels that the room logic drives; the panel registers itself as the model's
// `uiRight`.
class UIRight : public QWidget
{
    Q_OBJECT
public:
    explicit UIRight(QWidget *parent = nullptr);
    ~UIRight() override;

    UIVideo *serverVideoView() const { return m_serverVideoView; }
    UIVideo *micVideoView() const { return m_micVideoView; }

    // In teaching mode with the automatic microphone on and nobody speaking, the own
    // participant whose hand is up in the user list takes the floor.
    void goOnMic();
    // Makes the speaker's video the large one (true) or the presenter's; with synchronisation
    // on, the others follow.
    void switchVideo(bool switched);
    // Saves bandwidth (true) or not: the model's `cbBandwidthMode`, then every video plays again.
    void setBandwidthMode(bool flag);

private:
    UIVideo *m_serverVideoView;
    UIVideo *m_micVideoView;
};
