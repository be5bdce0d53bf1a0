#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

// The 38-pixel title bar of the application's windows: 1-pixel end pieces around a tiled middle
// strip (inner margins 10 on the left, 5 on the right) that holds the title box with its
// "headTitle" label (white bold text with a drop shadow: 1 pixel down, black at 0.75). A window
// adds its buttons to the strip after the title box.
class WindowTitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit WindowTitleBar(QWidget *parent = nullptr);

    QWidget *headBox() const { return m_headBox; }
    QLabel *titleLabel() const { return m_title; }
    QHBoxLayout *strip() const { return m_strip; }
    // The colour of the title's shadow (0xRRGGBB), drawn at 0.75 opacity.
    void setShadowColour(double rgb);

private:
    QWidget *m_headBox;
    QLabel *m_title;
    QHBoxLayout *m_strip;
};
