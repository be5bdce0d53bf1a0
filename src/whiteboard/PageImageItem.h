#pragma once

#include <QGraphicsObject>
#include <QImage>
#include <QMovie>
#include <QPointer>


// The page picture at the bottom of a whiteboard: a still picture or an animation playing in
// place. Its box is `width` x `height` (0 x 0 until the surface sizes it); it never scales its
// content.
class PageImageItem : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit PageImageItem(QGraphicsItem *parent = nullptr);

    void setImage(const QImage &image);
    // Plays `movie` (the item takes it); its frames replace the picture.
    void setMovie(QMovie *movie);
    void clearSource();
    bool hasSource() const { return !m_image.isNull() || m_movie; }
    QSize naturalSize() const;
    QMovie *movie() const { return m_movie; }
    QImage image() const { return m_image; }

    double width() const { return m_size.width(); }
    double height() const { return m_size.height(); }
    void setSize(const QSizeF &size);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    // The animation showed its first frame.
    void firstFrame();

private:
    QImage m_image;
    QPointer<QMovie> m_movie;
    QSizeF m_size;
};
