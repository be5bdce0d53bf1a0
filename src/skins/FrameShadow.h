#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

// The soft shadow under a box whose styles turn "dropShadowEnabled" on (the entry form's title
// box, the pale menu windows): a plain widget just beneath the box, in its parent or, where the
// box fills its parent, in the nearest ancestor with room around it, that follows the box's
// place, size, visibility and stacking. Its picture is drawn once for each size
// of the box and then only copied, so the box repainting costs the shadow nothing. The shadow
// falls "shadowDistance" pixels (2 when unset) below the box and follows its "cornerRadius".
// A window has no parent to lie in and gets none.
class FrameShadow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBlur = 4;

    // Gives the box the shadow its styles ask for, keeps the one it has, or takes it away.
    static FrameShadow *apply(QWidget *box);
    static FrameShadow *of(const QWidget *box);

    QWidget *box() const { return m_box; }
    // How many times the picture was drawn (it is drawn again only for a new size or shape).
    int pictureCount() const { return m_pictureCount; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit FrameShadow(QWidget *box);
    void follow();
    void readStyles();

    QPointer<QWidget> m_box;
    QList<QPointer<QWidget>> m_chain;     // the box and its ancestors below the shadow's parent
    int m_distance = 2;
    int m_radius = 0;
    QPixmap m_picture;
    int m_pictureCount = 0;
};
