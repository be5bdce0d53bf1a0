#pragma once

#include <QWidget>

class AssetImage;

// A box whose background is a registry picture tiled in both directions (window title bars).
class ImageFillBox : public QWidget
{
    Q_OBJECT
public:
    explicit ImageFillBox(const AssetImage &image, QWidget *parent = nullptr);

    // Tiles another picture from now on (a button's resting and pointer-over backgrounds).
    void setImage(const AssetImage &image);
    const AssetImage *image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const AssetImage *m_image;
    QPixmap m_tile;
};
