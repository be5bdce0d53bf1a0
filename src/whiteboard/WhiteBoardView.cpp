/*
 * Turns left-button mouse input into signals carrying scene positions, for whoever draws on the
 * board. One flag, off at first, picks the route on every event: off, the event goes to
 * QGraphicsView and so to the scene's items; on, it is reported and the scene never sees it.
 * Enter, leave and resize run the base handler first and are then announced whatever the flag
 * says.
 */
#include "whiteboard/WhiteBoardView.h"

#include "skins/StyleClass.h"

#include <QMouseEvent>

WhiteBoardView::WhiteBoardView(QWidget *parent) : QGraphicsView(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The board's paper: the sheet's white box, painted by the viewport under the scene.
    StyleClass::set(this, QStringLiteral("whiteBox"));
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    // Without an anchor the view leaves its scroll position alone when its transform or size
    // changes.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
}

void WhiteBoardView::mousePressEvent(QMouseEvent *event)
{
    if (!m_takesInput || event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    setFocus();
    emit pressed(mapToScene(event->position().toPoint()));
}

void WhiteBoardView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_takesInput) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    // Mouse tracking is on, so moves arrive with no button held too; the flag tells a drag from
    // hovering.
    emit moved(mapToScene(event->position().toPoint()), event->buttons() & Qt::LeftButton);
}

void WhiteBoardView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_takesInput || event->button() != Qt::LeftButton) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    emit released(mapToScene(event->position().toPoint()));
}

void WhiteBoardView::enterEvent(QEnterEvent *event)
{
    QGraphicsView::enterEvent(event);
    emit entered();
}

void WhiteBoardView::leaveEvent(QEvent *event)
{
    QGraphicsView::leaveEvent(event);
    emit left();
}

void WhiteBoardView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    emit resized();
}
