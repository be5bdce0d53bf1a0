#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

// The 38-pixel title bar of the application's windows: 1-pixel end pieces around a tiled middle
// strip (inner margins 10 on the left, 5 on the right) that holds the title box with its
// "headTitle" label (white bold text with a drop shadow: 1 pixel down, black at 0.75; cut with an
// ellipsis where the bar is too narrow for it). A window
// adds its buttons to the strip after the title box.
class WindowTitleBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 38;

    explicit WindowTitleBar(QWidget *parent = nullptr);

    QWidget *headBox() const { return m_headBox; }
    QLabel *titleLabel() const { return m_title; }
    QHBoxLayout *strip() const { return m_strip; }
    // The colour of the title's shadow (0xRRGGBB), drawn at 0.75 opacity.
    void setShadowColour(double rgb);
    // Adds the 40-pixel close box after the title box: a hand cursor, the close picture that
    // turns to its hover picture under the pointer, and closeClicked on a click. Its picture
    // takes no pointer events, so the box itself gets them.
    QWidget *addCloseBox();
    QWidget *closeBox() const { return m_closeBox; }
    QLabel *closeImage() const { return m_imgClose; }

Q_SIGNALS:
    void closeClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_headBox;
    QLabel *m_title;
    QHBoxLayout *m_strip;
    QWidget *m_closeBox = nullptr;
    QLabel *m_imgClose = nullptr;
};
