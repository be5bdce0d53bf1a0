#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>

// Draws a source bitmap stretched to any size with unscaled corners: the grid (x = left column
// width L, y = top row height T, width and height = the centre piece) cuts the source into nine
// pieces; corners keep their size, edges stretch one way, the centre both ways. Every change of
// the size, the grid or the grid display renders a new result unless the bitmap is locked.
class Scale9Bitmap
{
public:
    // Checks the grid against the source (a grid with no width or height gets a centred centre
    // piece) and builds the bitmap rendered at the source's own size. On a grid that does not fit
    // returns nullptr and puts the reason in `error`.
    static std::unique_ptr<Scale9Bitmap> create(const QImage &source, QRectF grid, QString *error = nullptr);

    const QImage &bitmapData() const { return m_source; }
    const QImage &result() const { return m_result; }
    int renderCount() const { return m_renders; }

    double width() const { return m_width; }
    double height() const { return m_height; }
    void setWidth(double value);
    void setHeight(double value);
    double scaleX() const { return m_width / m_source.width(); }
    double scaleY() const { return m_height / m_source.height(); }
    void setScaleX(double value) { setWidth(m_source.width() * value); }
    void setScaleY(double value) { setHeight(m_source.height() * value); }
    double innerWidth() const { return m_width - m_grid.x() - m_rightColWidth; }
    double innerHeight() const { return m_height - m_grid.y() - m_bottomRowHeight; }
    void setInnerWidth(double value) { setWidth(m_grid.x() + value + m_rightColWidth); }
    void setInnerHeight(double value) { setHeight(m_grid.y() + value + m_bottomRowHeight); }

    QRectF scale9Grid() const { return m_grid; }
    void setScale9Grid(const QRectF &grid);     // the right column and bottom row keep their size
    bool locked() const { return m_locked; }
    void setLocked(bool locked);
    bool showGrid() const { return m_showGrid; }
    void setShowGrid(bool show);

    void render();

private:
    Scale9Bitmap(const QImage &source, const QRectF &grid);
    static double wholeSize(double value);
    void changed() { if (!m_locked) render(); }

    QImage m_source;
    QRectF m_grid;
    double m_rightColWidth = 0;
    double m_bottomRowHeight = 0;
    double m_width = 0;
    double m_height = 0;
    bool m_locked = false;
    bool m_showGrid = false;
    QImage m_result;
    int m_renders = 0;
};
