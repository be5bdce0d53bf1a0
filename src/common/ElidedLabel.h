#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>

class QPainter;

// A one-line plain-text label for fixed-size places (mode and tool buttons, video cells). Its
// text() stays the whole text; where the label's width cannot hold it, the label shows the text
// cut with an ellipsis instead of cutting a letter in half (ToolTipHost::wholeTextTip offers
// the whole text as a tooltip over the widget that takes the pointer). It asks layouts for the room of its whole
// text but can be squeezed down to the ellipsis. With a glow colour the letters of an enabled label get a solid
// outline of that colour (the strong glow of the button labels and video names), so that light
// text reads on any picture.
class ElidedLabel : public QLabel
{
    Q_OBJECT
    // The outline colour, as the style sheet's classes give it ("qproperty-glowColor").
    Q_PROPERTY(QColor glowColor READ glowColor WRITE setGlowColor)
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    // The text as painted: the whole text, or its start and an ellipsis.
    QString shownText() const;
    bool isElided() const;
    // Which end of a cut text gives way (the right end by default; the left keeps a text's
    // last characters, such as a number that tells its owner apart). Qt::ElideNone: the text is
    // never shortened, and the label asks layouts for the room of all of it (texts of the
    // language tables whose places are worded to fit).
    void setElideMode(Qt::TextElideMode mode);
    // A shorter wording of the text (the number that tells a tab from its neighbours): where the
    // whole text does not fit, the label shows this in its place rather than a cut text, and it
    // asks layouts for at least its room. Empty (the default): the text itself is cut.
    void setShortText(const QString &text);
    // Pixels kept clear on the left and on the right of the text (room for a glow).
    void setSideRoom(int pixels);
    // Outlines the letters in `colour` with a pen `penWidth` wide (3 for the strongest glow); the
    // outline reaches half the pen beyond the letters, which setSideRoom may keep clear.
    void setGlow(const QColor &colour, int penWidth = 3);
    void setGlowColor(const QColor &colour) { setGlow(colour, m_glowPen); }
    QColor glowColor() const { return m_glow; }
    void setGlowPen(int penWidth) { setGlow(m_glow, penWidth); }


    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    int textRoom() const;

    void changeEvent(QEvent *event) override;

private:
    void paintGlowing(QPainter &painter, const QRect &room);

    // What the text looks like in its room, measured once per text, font and width: a label over
    // a played picture is repainted with every picture, and measuring shapes the whole text.
    struct Fit
    {
        QString text;
        int room = -1;
        bool elided = false;
        bool shortOnly = false;     // the short text stands in for the whole text
        QString shown;
    };
    const Fit &fit() const;

    // The outlined text as last drawn, with what it was drawn from.
    struct Glowing
    {
        QFont font;
        QColor glow;
        QColor ink;
        int pen = 0;
        QRect room;
        int alignment = 0;
        QSize size;
        qreal ratio = 1;
        QString text;
        QPixmap pixmap;
        bool sameLook(const Glowing &other) const;
    };

    int m_sideRoom = 0;
    QString m_shortText;
    mutable Fit m_fit;
    Glowing m_glowing;

    Qt::TextElideMode m_elideMode = Qt::ElideRight;
    QColor m_glow;
    int m_glowPen = 3;
};
