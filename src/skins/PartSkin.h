#pragma once

#include "skins/SkinWidget.h"

class SkinButton;

// The skin of one part button: it fills its button, draws it, and reads its styles from the
// button. It takes no input: presses land on the button. The button sets the skin's state
// ("up", "over", "down", "disabled") and calls initializationComplete once when it takes the
// skin.
class PartSkin : public SkinWidget
{
    Q_OBJECT
public:
    explicit PartSkin(const QString &initialState, QWidget *parent = nullptr);

    SkinButton *hostComponent() const { return m_host; }
    void setHostComponent(SkinButton *host);

    QString currentState() const { return m_state; }
    void setCurrentState(const QString &state);

    // The size the skin asks for; an invalid size where it has none of its own.
    virtual QSize measuredSize() const { return {}; }
    virtual void initializationComplete() {}

protected:
    QVariant styleFallback(const QString &name) const override;
    virtual void stateChanged() {}

private:
    SkinButton *m_host = nullptr;
    QString m_state;
};
