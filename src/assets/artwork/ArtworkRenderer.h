#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

struct VideoLayoutSpec;

// Draws the program's icons at build time: pictures of the icon set tinted in the room's
// colours, diagrams of the video layouts in the same style, the pale symbol of a video without
// a picture, and emoticons from the colour emoji font. Every picture comes out at exactly the
// size asked for, with a transparent margin where the symbol is smaller than its box.
class ArtworkRenderer
{
public:
    enum class Tint {
        Plain, Hover, Selected, Overlay, OverlayHover, Outlined, Light, Muted, Brand,
        Info, Success, Warning, Danger,
        Pdf, Word, Sheet, Slides, Picture, Media, Web,
    };

    // iconDir holds the icon set's SVG files; emojiFont is the colour emoji font file.
    ArtworkRenderer(const QString &iconDir, const QString &emojiFont);

    // Null, with error() saying why, when the icon or the font cannot be read.
    QImage icon(const QString &iconName, QSize size, Tint tint, bool mirrored = false);
    QImage layout(const VideoLayoutSpec &spec, QSize size, Tint tint) const;
    QImage noVideo(const QString &iconName, QSize size);
    QImage face(const QString &emoji, QSize size);

    QString error() const { return m_error; }

    static QColor colour(Tint tint);

private:
    // The symbol's own square inside a box: small boxes use all of it, larger ones keep a margin.
    static int glyphSide(QSize box);
    QImage glyph(const QString &iconName, int side, const QColor &colour, bool mirrored);

    QString m_iconDir;
    QString m_emojiFont;
    QString m_emojiFamily;
    QString m_error;
};
