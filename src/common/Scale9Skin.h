#pragma once

#include "common/Scale9Bitmap.h"

#include <QWidget>

#include <memory>

class AssetImage;

// A widget that paints a nine-slice bitmap of a registry image at a given size; the skin that
// buttons put behind their label. The centre rectangle is given by its edges in image pixels.
// Resized, it draws the bitmap at its new size.
class Scale9Skin : public QWidget
{
    Q_OBJECT
public:
    Scale9Skin(const AssetImage &image, int width, int height, double top, double left, double right,
               double bottom, QWidget *parent = nullptr);

    const AssetImage &image() const { return *m_image; }
    const Scale9Bitmap *bitmap() const { return m_bitmap.get(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitBitmap();

    const AssetImage *m_image;
    std::unique_ptr<Scale9Bitmap> m_bitmap;     // none when the image is missing or the grid does not fit
};
