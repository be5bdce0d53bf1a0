#pragma once

#include <QWidget>

// The media settings window. This first form registers itself as the model's `uiSettingWin`
// and takes the room logic's two calls; its controls and the default values it restores come
// with the monitoring and settings views.
class UISettingWin : public QWidget
{
    Q_OBJECT
public:
    explicit UISettingWin(QWidget *parent = nullptr);

    // Sets the model's capture values back to the configuration defaults.
    void setDefault() { ++m_setDefaultCount; }
    // Reads the model's values into the controls again.
    void initValue() {}

    int setDefaultCount() const { return m_setDefaultCount; }

private:
    int m_setDefaultCount = 0;
};
