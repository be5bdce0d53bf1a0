#pragma once

#include <QGraphicsView>

// The scroller of a whiteboard: shows the page surface's scene and reports the pointer in the
// surface's own coordinates. While `takesInput` is set, presses, moves and releases go to the
// board's drawing instead of the scene.
class WhiteBoardView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit WhiteBoardView(QWidget *parent = nullptr);

    bool takesInput() const { return m_takesInput; }
    void setTakesInput(bool on) { m_takesInput = on; }

signals:
    void pressed(const QPointF &scenePos);
    void moved(const QPointF &scenePos, bool buttonDown);
    void released(const QPointF &scenePos);
    void entered();
    void left();
    void resized();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_takesInput = false;
};
