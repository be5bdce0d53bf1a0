#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

class QGraphicsEffect;

// A soft outer glow around another widget, drawn once: a widget of its own just under the
// target (a sibling), following the target's place, size and visibility, that paints a picture
// of the glow made when the target's size changes, on the ring around the target only. Unlike a
// graphics effect on the target, a repaint inside the target (a new video picture) renders and
// blurs nothing again.
class GlowFrame : public QWidget
{
    Q_OBJECT
public:
    struct Glow
    {
        QColor colour;          // its alpha is the glow's strongest opacity
        qreal blurRadius = 0;   // pixels the glow fades over outside the target
    };

    GlowFrame(QWidget *target, const Glow &glow);
    // The glow a drop-shadow filter without offset describes (its colour and blur radius); the
    // filter itself is never applied.
    static Glow glowOf(const QGraphicsEffect *filter);

    // Whether the glow shows (while the target does).
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // How far the glow reaches outside the target, in pixels.
    int margin() const;
    // How many times the glow's picture was made (once per size of the target).
    int rendered() const { return m_rendered; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void render();

    QPointer<QWidget> m_target;
    Glow m_glow;
    bool m_active = false;
    QImage m_picture;
    int m_rendered = 0;
};
