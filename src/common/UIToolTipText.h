#pragma once

#include <QLabel>

class QTextLayout;

// The text of the application's tooltip: plain text that wraps at word boundaries and breaks a
// word longer than a line anywhere, so that a long file name shows whole instead of being cut at
// the box's edge. It measures and paints with one layout in its own font, so the room it asks
// for is the room its lines take when painted.
class UIToolTipText : public QLabel
{
    Q_OBJECT
public:
    explicit UIToolTipText(QWidget *parent = nullptr);

    // The text's one-line width where that is at most `maxWidth`, else `maxWidth` with as many
    // lines as the text takes at that width.
    QSize fittedSize(int maxWidth) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return fittedSize(QWIDGETSIZE_MAX); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Lays the text out in `layout` in lines at most `width` wide; returns the width of the
    // widest line and the height of all lines.
    QSizeF layOut(QTextLayout &layout, int width) const;
    QString layoutText() const;
};
