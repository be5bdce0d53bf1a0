#include "assets/artwork/ArtworkRenderer.h"

#include "vo/VideoLayoutSpec.h"

#include <QFile>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// The room's palette: dark slate-blue symbols on the light panels, the room's blue under the
// pointer, white on blue selections and over videos.
constexpr QRgb kPlain = 0x2c5b7a;
constexpr QRgb kHover = 0x088ccd;

QImage transparent(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The bounding box of the pixels that are not transparent.
QRect opaqueArea(const QImage &image)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) > 8) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

ArtworkRenderer::ArtworkRenderer(const QString &iconDir, const QString &emojiFont)
    : m_iconDir(iconDir), m_emojiFont(emojiFont)
{}

QColor ArtworkRenderer::colour(Tint tint)
{
    switch (tint) {
    case Tint::Plain: return QColor(kPlain);
    case Tint::Hover: return QColor(kHover);
    case Tint::Selected: return QColor(Qt::white);
    case Tint::Overlay: return QColor(Qt::white);
    case Tint::OverlayHover: return QColor(0x8e, 0xd9, 0xff);
    case Tint::Outlined: return QColor(kPlain);
    case Tint::Light: return QColor(Qt::white);
    case Tint::Muted: return QColor(0x6f, 0x82, 0x90);
    case Tint::Brand: return QColor(kHover);
    case Tint::Info: return QColor(kHover);
    case Tint::Success: return QColor(0x2e, 0x9e, 0x4f);
    case Tint::Warning: return QColor(0xc7, 0x77, 0x00);
    case Tint::Danger: return QColor(0xd9, 0x36, 0x3e);
    case Tint::Pdf: return QColor(0xc6, 0x28, 0x28);
    case Tint::Word: return QColor(0x2b, 0x57, 0x97);
    case Tint::Sheet: return QColor(0x21, 0x73, 0x46);
    case Tint::Slides: return QColor(0xd2, 0x47, 0x26);
    case Tint::Picture: return QColor(0x14, 0x8f, 0x77);
    case Tint::Media: return QColor(0x7b, 0x4f, 0xb3);
    case Tint::Web: return QColor(kPlain);
    }
    return QColor(kPlain);
}

int ArtworkRenderer::glyphSide(QSize box)
{
    const int side = qMin(box.width(), box.height());
    if (side <= 16)
        return side;
    if (side <= 20)
        return 16;
    return side - 6;
}

QImage ArtworkRenderer::glyph(const QString &iconName, int side, const QColor &colour, bool mirrored)
{
    const QString file = m_iconDir + QLatin1Char('/') + iconName + QStringLiteral(".svg");
    QSvgRenderer svg(file);
    if (!svg.isValid()) {
        m_error = QStringLiteral("cannot read the icon %1").arg(file);
        return {};
    }
    QImage image = transparent(QSize(side, side));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (mirrored) {
        painter.translate(side, 0);
        painter.scale(-1, 1);
    }
    // The set's strokes are drawn for 16 pixels on a screen of sharp text; at our sizes and on
    // tinted bars they thin out, so each symbol is drawn a little heavier (about half a pixel
    // more stroke at the usual sizes) by painting it a few times, shifted.
    const double weight = side / 40.0;
    for (const QPointF &shift : {QPointF(0, 0), QPointF(weight, 0), QPointF(0, weight), QPointF(weight, weight)})
        svg.render(&painter, QRectF(shift, QSizeF(side - weight, side - weight)));
    painter.resetTransform();
    // The icon set draws in one colour: keep its coverage, take our colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    return image;
}

QImage ArtworkRenderer::icon(const QString &iconName, QSize size, Tint tint, bool mirrored)
{
    const int side = glyphSide(size);
    const QImage symbol = glyph(iconName, side, colour(tint), mirrored);
    if (symbol.isNull())
        return {};
    QImage image = transparent(size);
    QPainter painter(&image);
    const QPoint at((size.width() - side) / 2, (size.height() - side) / 2);
    // Over a video, or on a box that takes the user's colour, the picture behind can be any
    // colour: a rim of the opposite brightness keeps the symbol readable on all of them.
    QColor rimColour;
    if (tint == Tint::Overlay || tint == Tint::OverlayHover)
        rimColour = QColor(0, 0, 0, 150);
    else if (tint == Tint::Outlined)
        rimColour = QColor(255, 255, 255, 200);
    if (rimColour.isValid()) {
        QImage rim = glyph(iconName, side, rimColour, mirrored);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy)
                    painter.drawImage(at + QPoint(dx, dy), rim);
    }
    painter.drawImage(at, symbol);
    return image;
}

QImage ArtworkRenderer::layout(const VideoLayoutSpec &spec, QSize size, Tint tint) const
{
    // The layout's grid of places, cell 1 spanning its square at the top left, in a frame the
    // size of an icon's symbol.
    QImage image = transparent(size);
    const int side = glyphSide(size);
    const QRectF frame((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side * 0.8);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = colour(tint);
    painter.setPen(QPen(fill, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame.adjusted(0.6, 0.6 + side * 0.1, -0.6, side * 0.1 - 0.6), 1.5, 1.5);
    const QRectF inner = frame.adjusted(2.2, 2.2 + side * 0.1, -2.2, side * 0.1 - 2.2);
    const double gap = spec.columns > 3 || spec.rows > 3 ? 0.8 : 1.2;
    const double w = (inner.width() - gap * (spec.columns - 1)) / spec.columns;
    const double h = (inner.height() - gap * (spec.rows - 1)) / spec.rows;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    auto place = [&](int column, int row, int span) {
        return QRectF(inner.left() + column * (w + gap), inner.top() + row * (h + gap), span * w + (span - 1) * gap,
                      span * h + (span - 1) * gap);
    };
    painter.drawRect(place(0, 0, spec.span));
    int drawn = 1;
    for (int row = 0; row < spec.rows && drawn < spec.num; ++row) {
        for (int column = 0; column < spec.columns && drawn < spec.num; ++column) {
            if (row < spec.span && column < spec.span)
                continue;
            painter.drawRect(place(column, row, 1));
            ++drawn;
        }
    }
    return image;
}

QImage ArtworkRenderer::noVideo(const QString &iconName, QSize size)
{
    // The video cell's own gradient, with the symbol large and pale in the middle.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(0xf0, 0xf9, 0xfe));
    gradient.setColorAt(1, QColor(0x8e, 0xd9, 0xff));
    painter.fillRect(image.rect(), gradient);
    const int side = qMin(size.width(), size.height()) * 2 / 5;
    QColor tone(kPlain);
    tone.setAlpha(150);
    const QImage symbol = glyph(iconName, side, tone, false);
    if (symbol.isNull())
        return {};
    painter.drawImage(QPoint((size.width() - side) / 2, (size.height() - side) / 2), symbol);
    return image;
}

QImage ArtworkRenderer::face(const QString &emoji, QSize size)
{
    if (m_emojiFamily.isEmpty()) {
        const int id = QFontDatabase::addApplicationFont(m_emojiFont);
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            m_error = QStringLiteral("cannot read the emoji font %1").arg(m_emojiFont);
            return {};
        }
        m_emojiFamily = families.first();
    }
    // The font's colour pictures are bitmaps of one size: draw them there, then scale the
    // face down to the box.
    const int big = 128;
    QImage canvas = transparent(QSize(big * 2, big * 2));
    {
        QPainter painter(&canvas);
        QFont font(m_emojiFamily);
        font.setPixelSize(big);
        painter.setFont(font);
        painter.drawText(canvas.rect(), Qt::AlignCenter, emoji);
    }
    const QRect area = opaqueArea(canvas);
    if (area.isEmpty()) {
        m_error = QStringLiteral("the emoji font has no picture for U+%1").arg(emoji.toUcs4().value(0), 0, 16);
        return {};
    }
    const QImage scaled = canvas.copy(area).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage image = transparent(size);
    QPainter painter(&image);
    painter.drawImage(QPoint((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2), scaled);
    return image;
}
