#pragma once

#include <QCheckBox>

// A check box drawn by the application's check-box skin (QVCheckBoxSkin): the whole picture
// takes the pointer, as it looks. (Under the application's style sheet Qt would only take a
// click on a standard indicator's 14 pixels at the left edge.)
class SkinnedCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit SkinnedCheckBox(QWidget *parent = nullptr);

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};
