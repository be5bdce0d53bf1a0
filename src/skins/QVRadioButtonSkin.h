#pragma once

#include "skins/QVCheckBoxSkin.h"

// The look of the application's radio buttons: the check-box skin with the radio pictures.
class QVRadioButtonSkin : public QVCheckBoxSkin
{
public:
    static constexpr const char *kClassName = "QVRadioButtonSkin";
    static const QVRadioButtonSkin &instance();

private:
    QVRadioButtonSkin();
};
