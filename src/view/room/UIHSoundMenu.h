#pragma once

#include "common/ResizeWindow.h"

class QVHSlider;

// The sound menu: one slider for the room's playback volume (0 to 1 in tenths). Releasing the
// thumb stores the volume in the room model and in the remembered media settings; every
// playing stream follows the model's volume. One menu for the whole run, kept as the model's
// `uiHSoundMenu`, shown at its sound button and hidden by a press outside it.
class UIHSoundMenu : public ResizeWindow
{
    Q_OBJECT
public:
    explicit UIHSoundMenu(QWidget *parent = nullptr);

    // Opens the one menu with its top-left corner 16 pixels above `anchor`'s, over `owner`.
    static UIHSoundMenu *showAt(QWidget *anchor, QWidget *owner = nullptr);
    void close();

    QVHSlider *sHSlider() const { return m_sHSlider; }
    double value() const;
    // The thumb let go: the volume is stored.
    void thumbRelease();

private:
    QVHSlider *m_sHSlider;
};
