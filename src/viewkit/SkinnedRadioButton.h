#pragma once

#include <QRadioButton>

// A radio button drawn by the application's radio-button skin (QVRadioButtonSkin), the radio
// sibling of SkinnedCheckBox: the whole picture takes the pointer, as it looks.
class SkinnedRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit SkinnedRadioButton(QWidget *parent = nullptr);

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};
