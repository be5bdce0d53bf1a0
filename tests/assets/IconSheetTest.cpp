#include "assets/AssetCatalogue.h"
#include "assets/AssetLocator.h"
#include "assets/EmbedUtil.h"
#include "common/EmoticonText.h"
#include "support/Pictures.h"

#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The colour behind a picture where the views show it: the video under the buttons of a video,
// the blue selection under a chosen tool or layout, the bars under their white symbols, the
// badge under its digits, the light panels under everything else.
QColor backgroundOf(const AssetImage &image)
{
    const QString name = image.name();
    static const QRegularExpression overVideo(QStringLiteral("^(CONTROL_(SOUND|VIDEO|MIC)|BTN_\\w+_VIDEO|BTN_PLAY$|BTN_PAUSE$)"));
    static const QRegularExpression selected(QStringLiteral("(^WB_\\w+_SELECT$|^ICO_VIDEO_\\d+_HOVER$)"));
    auto middle = [](const AssetImage &tile) {
        const QImage picture = tile.image();
        return picture.isNull() ? QColor(Qt::magenta) : picture.pixelColor(picture.width() / 2, picture.height() / 2);
    };
    if (overVideo.match(name).hasMatch())
        return QColor(0x30, 0x30, 0x30);
    if (selected.match(name).hasMatch())
        return middle(EmbedUtil::WB_SELECT);
    if (name.startsWith(QLatin1String("ICO_NUM_")))
        return middle(EmbedUtil::ICO_BG_NUM);
    if (&image == &AssetCatalogue::views_ico_note)
        return middle(AssetCatalogue::views_base_bg_center);
    if (&image == &AssetCatalogue::panel_ico_chat || &image == &AssetCatalogue::panel_ico_list)
        return middle(AssetCatalogue::panel_cote_bg_center);
    return QColor(0xf0, 0xf9, 0xfe);
}

double luminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// How well a picture's symbol stands out from a background: the best contrast of its solid
// pixels. The set draws in one colour, so that is the symbol's colour; a symbol over video also
// has a dark rim, which is there for bright pictures and is not measured.
double symbolContrast(const QImage &picture, const QColor &background)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QList<double> values;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alphaF() >= 0.9)
                values.append(contrast(image.pixelColor(x, y), background));
    if (values.isEmpty())
        return 0;
    return *std::max_element(values.begin(), values.end());
}

bool rendered(const AssetImage &image)
{
    return image.filePath().startsWith(AssetLocator::artworkRoot());
}

QList<const AssetImage *> everyPicture()
{
    QList<const AssetImage *> all;
    for (const AssetImage *image : EmbedUtil::all() + AssetCatalogue::all())
        if (!image->isMovie())
            all.append(image);
    return all;
}

// Icons from the icon set stand out from the place they are shown on (a contrast of at least
// 3:1, what a graphical symbol needs to be made out), and a picture's pointed-at and chosen
// forms are not the same picture as its plain one.
TEST(IconArtwork, EveryRenderedIconStandsOutFromItsBackground)
{
    int renderedCount = 0;
    for (const AssetImage *image : everyPicture()) {
        if (!rendered(*image) || image->initialSize().width() > 100)
            continue;
        ++renderedCount;
        EXPECT_GE(symbolContrast(image->image(), backgroundOf(*image)), 3.0)
            << image->folder().toStdString() << "/" << image->name().toStdString();
    }
    EXPECT_GT(renderedCount, 250);
    for (const AssetImage *image : EmbedUtil::all()) {
        for (const char *suffix : {"_HOVER", "_SELECT"}) {
            const AssetImage *twin = EmbedUtil::find(image->name() + QLatin1String(suffix));
            if (twin && rendered(*image)) {
                EXPECT_NE(image->image(), twin->image()) << image->name().toStdString() << suffix;
            }
        }
    }
}

TEST(IconArtwork, EmoticonsComeFromTheEmojiFont)
{
    for (quint32 number : {1u, 20u, 40u}) {
        const QString file = EmoticonText::facePath(number);
        ASSERT_TRUE(file.startsWith(AssetLocator::artworkRoot())) << number;
        const QImage face(file);
        ASSERT_EQ(face.size(), QSize(20, 20));
        // A colour picture, not a one-colour symbol: its solid pixels have many colours.
        QSet<QRgb> colours;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x)
                if (face.pixelColor(x, y).alpha() > 200)
                    colours.insert(face.pixel(x, y) & 0xf0f0f0);
        EXPECT_GE(colours.size(), 8) << number;
    }
    EXPECT_TRUE(EmoticonText::facePath(41).isEmpty());
}

// One picture of every named image at its size, on the colour it is shown on, with its name
// (grey for drawn artwork, black for icons from the icon set), then the emoticons: the sheet to
// look at when the icon set or the table that maps names to icons changes.
TEST(IconArtwork, ContactSheetOfEveryNamedImage)
{
    struct Entry { QString label; QImage picture; QColor background; bool fromIconSet; };
    QList<Entry> entries;
    for (const AssetImage *image : everyPicture()) {
        entries.append({image->name(), image->image(), backgroundOf(*image), rendered(*image)});
        ASSERT_EQ(entries.last().picture.size(), image->initialSize()) << image->name().toStdString();
    }
    for (quint32 number = 1; !EmoticonText::facePath(number).isEmpty(); ++number)
        entries.append({QStringLiteral("face %1").arg(number), QImage(EmoticonText::facePath(number)), Qt::white, true});

    const int sheetWidth = 1400, labelHeight = 14, pad = 6;
    QFont font;
    font.setPixelSize(10);
    const QFontMetrics metrics(font);
    QList<QRect> cells;
    int x = pad, y = pad, rowHeight = 0;
    for (const Entry &entry : entries) {
        const int width = qMax(entry.picture.width(), metrics.horizontalAdvance(entry.label)) + 2 * pad;
        const int height = entry.picture.height() + labelHeight + 2 * pad;
        if (x + width > sheetWidth - pad) {
            x = pad;
            y += rowHeight + pad;
            rowHeight = 0;
        }
        cells.append(QRect(x, y, width, height));
        x += width + pad;
        rowHeight = qMax(rowHeight, height);
    }
    QImage sheet(sheetWidth, y + rowHeight + pad, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setFont(font);
    for (int i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries.at(i);
        const QRect cell = cells.at(i);
        const QRect area(cell.left(), cell.top(), cell.width(), cell.height() - labelHeight);
        painter.fillRect(area, entry.background);
        painter.drawImage(area.left() + (area.width() - entry.picture.width()) / 2, area.top() + pad, entry.picture);
        painter.setPen(entry.fromIconSet ? Qt::black : QColor(0x80, 0x80, 0x80));
        painter.drawText(QRect(cell.left(), area.bottom(), cell.width(), labelHeight), Qt::AlignCenter, entry.label);
    }
    painter.end();
    EXPECT_TRUE(sheet.save(testsupport::picturesDir() + QStringLiteral("/named_images_contact_sheet.png")));
}

} // namespace
