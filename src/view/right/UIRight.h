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

private:
    UIVideo *m_serverVideoView;
    UIVideo *m_micVideoView;
};
