#pragma once

#include <QWidget>

class QRadioButton;

// The front and back camera buttons side by side, as the room model's camera choice: the front
// button stands for camera position 1 and the back one for 0, and each is marked exactly while
// `camIndex` is its position (neither for any other). A click says which position was asked
// for; the window that holds the buttons makes the choice, which may correct `camIndex`.
class CameraChoice : public QWidget
{
    Q_OBJECT
public:
    CameraChoice(int spacing, QWidget *parent);

    QRadioButton *front() const { return m_front; }
    QRadioButton *back() const { return m_back; }
    // Marks the buttons from `camIndex` again (after a choice that left it as it was).
    void showCamIndex();

Q_SIGNALS:
    void chosen(int index);

private:
    QRadioButton *m_front;
    QRadioButton *m_back;
};
