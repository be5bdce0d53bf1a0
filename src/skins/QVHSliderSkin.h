#pragma once

#include "skins/SliderSkinBase.h"

class QLabel;

// The skin of the horizontal slider: track, highlight, a line of text centred over them and
// under the thumb, and the thumb; minimum height 11. The slider hands its text settings over
// as the styles "txt", "txtFontSize" and "txtColor", which the skin copies into its properties
// of the same names and from there onto the label.
class QVHSliderSkin : public SliderSkinBase
{
    Q_OBJECT
public:
    static constexpr const char *kClassName = "QVHSliderSkin";
    explicit QVHSliderSkin(QWidget *parent = nullptr);

    QWidget *txtGroup() const { return m_txtGroup; }
    QLabel *txtLabel() const { return m_txtLabel; }

    QString txt() const { return m_txt; }
    void setTxt(const QString &value);
    int txtFontSize() const { return m_txtFontSize; }
    void setTxtFontSize(int value);
    uint txtColor() const { return m_txtColor; }
    void setTxtColor(uint value);

    QVHSliderSkinInnerClass0 *createDataTip() override;

    void styleChanged(const QString &name) override;
    // Reads the three text styles as the slider holds them.
    void initializationComplete();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyLabelStyle();

    QWidget *m_txtGroup;
    QLabel *m_txtLabel;
    QString m_txt;
    int m_txtFontSize = 12;
    uint m_txtColor = 0;
};
