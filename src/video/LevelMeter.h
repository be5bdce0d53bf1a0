#pragma once

#include <QWidget>

class VideoView;

// The microphone level meter of a player, the same in the stage, wall and monitoring cells, the
// video panel and the zoom pop-up: a holder with a bar drawn from its left edge. Levels run from
// 0 to 50 and the bar is the level wide in pixels; the holder (48 or 46 pixels) cuts off what
// reaches past it, so a full voice fills it. The holder and the bar take their colours from the
// style sheet (style classes "levelMeter" and "levelMeterBar").
class LevelMeter : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxLevel = 50;

    LevelMeter(QSize holder, QWidget *parent = nullptr);

    QWidget *bar() const { return m_bar; }
    // Shows a level: truncated to whole pixels, held to 0..50; anything not finite shows none.
    void setLevel(double level);
    // Shows the level of the participant `player` plays: the signed-in user's own microphone on
    // their own player, else the level the player's stream reports; none without a participant.
    void showLevelOf(const VideoView &player);

private:
    QWidget *m_bar;
};
