#pragma once

#include <QWidget>

class AssetImage;

// A box whose background is a registry picture tiled in both directions (window title bars).
class ImageFillBox : public QWidget
{
    Q_OBJECT
public:
    explicit ImageFillBox(const AssetImage &image, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_tile;
};
