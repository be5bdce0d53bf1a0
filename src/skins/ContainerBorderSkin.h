#pragma once

#include <QImage>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QVariant>

class QPainter;
class QWidget;

// The skin beneath a container's content that draws its background and border: the base of the
// background and border skins that the style sheet assigns through "borderSkin".
//
// Styles come from the container: its own value (a dynamic property of the style's name), else
// the style sheet's classes in its style name and its kind's rules. Numbers, lists and words in
// the sheet are read as such.
//
// The base draws the border ("borderStyle" "solid" with "borderThickness" and "borderColor") and
// the background colour ("backgroundColor", "backgroundAlpha", "cornerRadius"), and places the
// "backgroundImage" picture: centred in the inner area (the area inside the border metrics) and
// clipped to it. The skin redraws with its container, before the container's own drawing.
class ContainerBorderSkin : public QObject
{
    Q_OBJECT
public:
    explicit ContainerBorderSkin(QWidget *container);

    QWidget *container() const { return m_container; }
    QVariant getStyle(const QString &name) const;
    // The same reading of a style for any widget.
    static QVariant styleOf(const QWidget *widget, const QString &name);
    // The class of the skin that the container's styles name, or empty.
    static QString skinClassOf(const QWidget *container);

    QMargins borderMetrics() const;
    QRect innerArea() const;
    bool hasBackgroundImage() const;
    // A new instance of the background picture; null when it is none or not a bitmap.
    QImage backgroundImage() const;
    // Where the single background picture lies (the "child at index 1"), and whether it shows.
    QPoint imagePosition() const { return m_imagePosition; }
    void setImagePosition(QPoint position) { m_imagePosition = position; }
    bool imageVisible() const { return m_imageVisible; }
    void setImageVisible(bool visible) { m_imageVisible = visible; }

    // The container's layout step for the picture: the base centres it in the inner area.
    virtual void layoutBackgroundImage();
    // Draws the skin at the container's size; the base draws border, colour and picture.
    virtual void updateDisplayList(QPainter &painter, QSize size);
    // One redraw as the container runs it: image layout, then the display list.
    void redraw(QPainter &painter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void drawBaseBorder(QPainter &painter, QSize size) const;
    void drawSingleImage(QPainter &painter) const;

private:
    QWidget *m_container;
    QPoint m_imagePosition;
    bool m_imageVisible = true;
};
