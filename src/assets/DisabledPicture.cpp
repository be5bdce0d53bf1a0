/*
 * Both variants run the same pixel loop and differ only in the linear map from grey to shade; of a
 * coloured ink only the grey value counts.
 */
#include "assets/DisabledPicture.h"

namespace {

// The picture in grey, each pixel's lightness `level` of its own grey; transparency kept.
template <typename Level>
QImage greyed(const QImage &picture, Level level)
{
    // This format is not premultiplied, so the colour can change without touching alpha.
    QImage grey = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int shade = level(qGray(line[x]));
            line[x] = qRgba(shade, shade, shade, qAlpha(line[x]));
        }
    }
    return grey;
}

} // namespace

QImage DisabledPicture::of(const QImage &picture, const QColor &disabledInk)
{
    const int ink = qGray(disabledInk.rgb());
    // With ink 100, grey 0 gives 100, 51 gives 131 and 255 gives 255.
    return greyed(picture, [ink](int gray) { return ink + gray * (255 - ink) / 255; });
}

QImage DisabledPicture::ofLight(const QImage &picture, const QColor &disabledInk)
{
    const int ink = qGray(disabledInk.rgb());
    return greyed(picture, [ink](int gray) { return gray * ink / 255; });
}
