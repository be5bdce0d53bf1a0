#pragma once

#include <QImage>
#include <QRgb>

#include <array>

// A 4 x 5 colour matrix (rows red, green, blue, alpha; four factors and an offset each) applied
// to every pixel. The model keeps one that turns pictures grey, for controls the current user
// may not use.
class ColorMatrixFilter
{
public:
    using Matrix = std::array<double, 20>;

    // The identity: every pixel passes unchanged.
    ColorMatrixFilter() : m_matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0} {}
    explicit ColorMatrixFilter(const Matrix &matrix) : m_matrix(matrix) {}

    // Every colour channel becomes 0.3086 red + 0.6094 green + 0.082 blue; alpha passes.
    static ColorMatrixFilter grey();

    const Matrix &matrix() const { return m_matrix; }
    QRgb apply(QRgb pixel) const;
    QImage apply(const QImage &image) const;

    bool operator==(const ColorMatrixFilter &other) const = default;

private:
    Matrix m_matrix;
};
