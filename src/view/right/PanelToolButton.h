#pragma once

#include "common/ElidedLabel.h"

#include <QWidget>

class AssetImage;
class ImageFillBox;
class QLabel;

// A picture-and-text tool button of the right-hand panel: a tiled background picture (its
// `bf...` fill), an icon above a white label with a blue glow. Under the pointer an enabled
// button swaps the background to the bar's hover picture and back; a disabled one keeps its
// resting picture, so that nothing promises a click it will not take.
class PanelToolButton : public QWidget
{
    Q_OBJECT
public:
    PanelToolButton(const AssetImage &rest, const AssetImage &hover, int iconRowHeight, bool iconAtBottom,
                    QWidget *parent = nullptr);

    ImageFillBox *fill() const { return m_fill; }
    QLabel *icon() const { return m_icon; }
    ElidedLabel *label() const { return m_label; }

    // The pointer handlers, as the pointer gives them.
    void pointerOver();
    void pointerOut();

Q_SIGNALS:
    void clicked();
    void hovered();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    const AssetImage &m_rest;
    const AssetImage &m_hover;
    ImageFillBox *m_fill;
    QLabel *m_icon;
    ElidedLabel *m_label;
};
