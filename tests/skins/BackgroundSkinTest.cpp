/*
 * Tests the skins that paint a container's background and border, and the drop shadow laid beneath
 * some boxes. A style name chooses the skin, dynamic properties on the container supply its
 * values, and the results are read from the skin's accessors and from grabbed pixels. Most tests
 * build a small white window with one container, apply the skin, set properties and then either
 * ask the skin to read them or let painting do so. The shadow test follows one box through moving,
 * resizing, hiding and deletion, so its steps depend on their order.
 */
#include "support/Pictures.h"

#include "skins/AppSkinStyle.h"
#include "skins/FrameShadow.h"
#include "skins/QVBackgroundGradientSkin.h"
#include "skins/QVBackgroundPositionSkin.h"
#include "skins/QVBackgroundRepeatSkin.h"
#include "skins/QVBackgroundSkin.h"
#include "skins/QVDrawBorderSkin.h"
#include "skins/StyleClass.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A 10 by 6 picture: red left half, blue right half, a green bottom row.
QImage tile()
{
    // Width and height differ and no two edges look alike, so swapped axes or a shifted origin
    // change the sampled colours.
    QImage image(10, 6, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QPainter p(&image);
    p.fillRect(5, 0, 5, 6, Qt::blue);
    // Painted last so that the green row covers the bottom of both halves; row 5 is green across
    // the whole width.
    p.fillRect(0, 5, 10, 1, Qt::green);
    return image;
}

// Gradient pixels are sampled at their centres: near the stop colours, not on them.
bool near(QColor colour, QRgb expected)
{
    // QColor ignores the alpha of a QRgb, so plain values such as 0xF0F9FE can be given. Each
    // channel may be off by up to 6.
    const QColor e(expected);
    return std::abs(colour.red() - e.red()) <= 6 && std::abs(colour.green() - e.green()) <= 6 &&
           std::abs(colour.blue() - e.blue()) <= 6;
}

// A white window holding one styled container. The window owns the container, which therefore
// needs no delete of its own.
struct Box
{
    QWidget window;
    QWidget *container;

    explicit Box(const QString &styleName, QSize size = QSize(60, 40))
    {
        // Leaves a margin of 10 pixels on every side: a container of 60 by 40 sits at (10, 10) in
        // a window of 80 by 60.
        window.resize(size + QSize(20, 20));
        window.setObjectName("window");
        window.setStyleSheet("QWidget#window { background: #ffffff; }");
        container = new QWidget(&window);
        container->setGeometry(QRect(QPoint(10, 10), size));
        StyleClass::set(container, styleName);
    }
    template <typename Skin>
    Skin *skin()
    {
        // The cast yields null when the style names lead to another skin class, so the tests
        // assert the result before using it.
        return qobject_cast<Skin *>(AppSkinStyle::applyBorderSkin(container));
    }
    QImage picture()
    {
        // Showing the window first gets the container polished and laid out. Only the container is
        // grabbed, so pixel (0, 0) is its own corner and not the window's.
        window.show();
        return container->grab().toImage();
    }
};

TEST(QVBackgroundGradientSkin, CornerRadiiLoseTwoAndBottomFollowsTop)
{
    // An empty QVariant leaves the property unset. The drawn radius is the given one less 2, but
    // not below 0: 10 becomes 8, and 1 becomes 0. The bottom takes the top's value when it is
    // missing, 0 or not a number, so 10 with 0 draws 8 and 8, while 10 with 4 draws 8 and 2.
    struct Case { QVariant top; QVariant bottom; double drawnTop; double drawnBottom; };
    const Case cases[] = {
        {{}, {}, 0, 0}, {2, {}, 0, 0}, {1, {}, 0, 0}, {10, {}, 8, 8}, {10, 0, 8, 8},
        {10, 1, 8, 0}, {10, 4, 8, 2}, {10, QStringLiteral("6"), 8, 8}, {0, 5, 0, 3},
    };
    for (const Case &c : cases) {
        Box box("bgGradient coteBox");
        box.container->setProperty("cornerRadius", c.top);
        box.container->setProperty("bottomCornerRadius", c.bottom);
        auto *skin = box.skin<QVBackgroundGradientSkin>();
        ASSERT_TRUE(skin);
        // Makes the skin read the properties just set; the window is not shown here, so no
        // painting does it.
        skin->setupStyles();
        EXPECT_EQ(skin->drawnRadii(), qMakePair(c.drawnTop, c.drawnBottom)) << c.top.toString().toStdString() << " "
                                                                             << c.bottom.toString().toStdString();
    }
}

TEST(QVBackgroundGradientSkin, FillsInsideTheBorderFromTheClassColours)
{
    Box framed("bgGradient coteBox borderBox");
    auto *skin = framed.skin<QVBackgroundGradientSkin>();
    ASSERT_TRUE(skin);
    skin->setupStyles();
    EXPECT_EQ(skin->fillColors(), (QList<uint>{0xF0F9FE, 0x8ED9FF}));
    // The border takes one pixel from each side, which turns 60 by 40 into 58 by 38 starting at
    // (1, 1). Row 0 is therefore border, row 1 shows the first colour and row 37 is close to the
    // second.
    EXPECT_EQ(skin->fillRect(QSize(60, 40)), QRectF(1, 1, 58, 38));
    const QImage framedPicture = framed.picture();
    EXPECT_EQ(framedPicture.pixelColor(30, 0), QColor(0x08, 0x8C, 0xCD));
    EXPECT_TRUE(near(framedPicture.pixelColor(30, 1), 0xF0F9FE));
    EXPECT_TRUE(near(framedPicture.pixelColor(30, 37), 0x8ED9FF));

    Box plain("bgGradient coteBox ");
    auto *plainSkin = plain.skin<QVBackgroundGradientSkin>();
    ASSERT_TRUE(plainSkin);
    // Without "borderBox" there is no border to leave room for, so the gradient starts at row 0.
    EXPECT_EQ(plainSkin->fillRect(QSize(60, 40)), QRectF(0, 0, 60, 40));
    EXPECT_TRUE(near(plain.picture().pixelColor(30, 0), 0xF0F9FE));

    // With no class that brings colours, the middle of the box is white.
    Box white("bgGradient");
    ASSERT_TRUE(white.skin<QVBackgroundGradientSkin>());
    EXPECT_EQ(white.picture().pixelColor(30, 20), QColor(Qt::white));
}

TEST(QVBackgroundRepeatSkin, TilesThePictureFromTheCorner)
{
    Box box("bgRepeat");
    auto *skin = box.skin<QVBackgroundRepeatSkin>();
    ASSERT_TRUE(skin);
    // The picture is set after the skin was applied, so the skin has to pick it up by the time it
    // paints.
    box.container->setProperty("backgroundImage", tile());
    const QImage picture = box.picture();
    const QImage t = tile();
    // The points lie in different tiles. For example (13, 5) maps to (3, 5), in the green row, and
    // (59, 39) maps to (9, 3), in the blue half.
    for (QPoint p : {QPoint(0, 0), QPoint(7, 3), QPoint(13, 5), QPoint(55, 35), QPoint(59, 39)})
        EXPECT_EQ(picture.pixelColor(p), t.pixelColor(p.x() % 10, p.y() % 6)) << p.x() << "," << p.y();

    // Without a picture the skin draws nothing: the container looks like one without a skin.
    Box empty("bgRepeat");
    ASSERT_TRUE(empty.skin<QVBackgroundRepeatSkin>());
    Box plain(QString{});
    EXPECT_EQ(empty.picture().pixelColor(30, 20), plain.picture().pixelColor(30, 20));
}

TEST(QVBackgroundSkin, PlacesAndRepeatsThePicture)
{
    // The field placed is the corner of a single copy, and tiled is the area that copies cover,
    // empty when the picture is not repeated. With a box of 60 by 40 and a picture of 10 by 6,
    // right is 60 - 10 = 50, bottom is 40 - 6 = 34 and the horizontal centre is 50 / 2 = 25. The
    // position may be text or a list, in any letter case.
    struct Case { QVariant position; QVariant repeat; QPoint placed; QRect tiled; };
    const Case cases[] = {
        // A repeat tiles the whole skin from its corner whatever the placement.
        {QStringLiteral("center,bottom"), QStringLiteral("repeat"), QPoint(25, 34), QRect(0, 0, 60, 40)},
        {QStringLiteral("left,bottom"), QStringLiteral("repeat-x"), QPoint(0, 34), QRect(0, 34, 60, 6)},
        {QStringLiteral("right,top"), QStringLiteral("repeat-y"), QPoint(50, 0), QRect(50, 0, 10, 40)},
        {QStringList{"RIGHT", "Top"}, QStringLiteral("no-repeat"), QPoint(50, 0), QRect()},
        {QStringLiteral("left,top"), 5, QPoint(0, 0), QRect(0, 0, 60, 40)},     // not text: "repeat"
    };
    for (const Case &c : cases) {
        Box box("bgBackground");
        auto *skin = box.skin<QVBackgroundSkin>();
        ASSERT_TRUE(skin);
        box.container->setProperty("backgroundImage", tile());
        box.container->setProperty("backgroundImagePosition", c.position);
        box.container->setProperty("backgroundImageRepeat", c.repeat);
        // The box is shown and painted before the placement is read; this test makes no separate
        // layout call.
        const QImage picture = box.picture();
        EXPECT_EQ(QPoint(skin->bgX(), skin->bgY()), c.placed) << c.position.toString().toStdString();
        EXPECT_EQ(skin->tiledArea(QSize(60, 40)), c.tiled) << c.repeat.toString().toStdString();
        // Only the unrepeated picture is checked by pixel: one step in from its corner lies the
        // red half.
        if (c.tiled.isEmpty()) {
            EXPECT_EQ(picture.pixelColor(c.placed + QPoint(1, 1)), QColor(Qt::red));
        }
    }
}

TEST(QVBackgroundPositionSkin, TakesOnlyExactLowerCaseKeywords)
{
    // An unknown word counts as centred on its axis, as does an empty list: "RIGHT" and "Top" give
    // (25, 17), from (60 - 10) / 2 and (40 - 6) / 2. The skin tested above takes the same two
    // words as right and top.
    struct Case { QStringList position; QPoint placed; };
    const Case cases[] = {
        {{"right", "bottom"}, QPoint(50, 34)},
        {{"RIGHT", "Top"}, QPoint(25, 17)},
        {{"center", "center"}, QPoint(25, 17)},
        {{}, QPoint(25, 17)},
        {{"left", "center"}, QPoint(0, 17)},
    };
    for (const Case &c : cases) {
        Box box("bgPosition");
        auto *skin = box.skin<QVBackgroundPositionSkin>();
        ASSERT_TRUE(skin);
        box.container->setProperty("backgroundImage", tile());
        box.container->setProperty("backgroundPosition", c.position);
        // Works out the placement directly, so the window need not be shown.
        skin->layoutBackgroundImage();
        EXPECT_EQ(skin->imagePosition(), c.placed) << c.position.join(',').toStdString();
    }
}

TEST(QVDrawBorderSkin, BlackOrZeroCountsAsNotGiven)
{
    Box box("bgDrawBorder");
    auto *skin = box.skin<QVDrawBorderSkin>();
    ASSERT_TRUE(skin);
    // Zero is also the number for black, so black cannot be asked for: the colour falls back to
    // white, and the thickness, which is not set, to 0.
    box.container->setProperty("borderColor", 0);
    skin->setupStyles();
    EXPECT_EQ(skin->borderColor(), 0xFFFFFFu);
    EXPECT_EQ(skin->borderThickness(), 0);
    box.container->setProperty("borderColor", 0x088CCD);
    box.container->setProperty("borderThickness", 2);
    // The properties have changed since the first reading, so they are read again before the
    // accessors are checked.
    skin->setupStyles();
    EXPECT_EQ(skin->borderColor(), 0x088CCDu);
    // Column 0 lies within the 2-pixel left border, halfway down the box.
    EXPECT_EQ(box.picture().pixelColor(0, 20), QColor(0x08, 0x8C, 0xCD));
}

// Draws one box per entry into a single picture for looking at. The only expectation is that the
// file could be saved; how the skins look is not compared here.
TEST(BackgroundSkins, PicturesOfEverySkin)
{
    QWidget window;
    window.resize(400, 140);
    window.setObjectName("window");
    window.setStyleSheet("QWidget#window { background: #ffffff; }");
    struct Item { const char *styleName; QVariantMap own; };
    const QImage t = tile();
    const Item items[] = {
        {"bgGradient coteBox", {{"cornerRadius", 10}}},
        {"bgGradient coteBox borderBox", {}},
        {"bgGradient titleBox", {}},
        {"bgGradient tipBox", {{"cornerRadius", 10}, {"bottomCornerRadius", 1}}},
        {"bgRepeat", {{"backgroundImage", t}}},
        {"bgBackground", {{"backgroundImage", t}, {"backgroundImagePosition", "left,bottom"}, {"backgroundImageRepeat", "repeat-x"}, {"backgroundColor", 0xC4EAFF}}},
        {"bgPosition", {{"backgroundImage", t}, {"backgroundPosition", "right,bottom"}, {"backgroundColor", 0xC4EAFF}}},
        {"bgDrawBorder", {{"borderColor", 0x088CCD}, {"borderThickness", 2}}},
    };
    int i = 0;
    for (const Item &item : items) {
        auto *box = new QWidget(&window);
        // Four boxes to a row, in steps of 95 by 65. Item 5 goes to column 1 of row 1, at (105,
        // 75). The eight boxes end at x = 380 and y = 130, inside the window of 400 by 140; a
        // ninth would need a taller one.
        box->setGeometry(10 + (i % 4) * 95, 10 + (i / 4) * 65, 85, 55);
        // The item's own properties are in place before its skin is applied.
        for (auto it = item.own.begin(); it != item.own.end(); ++it)
            box->setProperty(it.key().toLatin1().constData(), it.value());
        StyleClass::set(box, item.styleName);
        AppSkinStyle::applyBorderSkin(box);
        ++i;
    }
    window.show();
    EXPECT_TRUE(testsupport::savePicture(&window, QStringLiteral("background_and_border_skins")));
}

// Boxes whose classes turn the drop shadow on get one beneath them, in their parent, that
// follows their place, size and visibility and is drawn once per size; the others get none.
TEST(FrameShadow, LiesUnderTheBoxesThatAskForOne)
{
    // One window serves the whole test, as the shadow is a sibling of its box and is measured in
    // the window's coordinates.
    QWidget window;
    window.resize(300, 200);
    window.setObjectName("window");
    window.setStyleSheet("QWidget#window { background: #ffffff; }");
    struct Case { const char *styleName; bool shadow; };
    for (const Case &c : {Case{"bgGradient titleBox", true}, Case{"menuResizeWindow", true}, Case{"resizeBox", false},
                          Case{"bgGradient coteBox", false}}) {
        auto *box = new QWidget(&window);
        box->setGeometry(40, 30, 120, 80);
        StyleClass::set(box, c.styleName);
        EXPECT_EQ(FrameShadow::apply(box) != nullptr, c.shadow) << c.styleName;
        // Each trial box goes before the next is made, so that none of them covers the box
        // measured below.
        delete box;
    }

    auto *box = new QWidget(&window);
    box->setGeometry(40, 30, 120, 80);
    StyleClass::fill(box, "bgGradient titleBox");
    AppSkinStyle::applyBorderSkin(box);
    FrameShadow *shadow = FrameShadow::apply(box);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(FrameShadow::apply(box), shadow) << "one shadow per box";
    window.show();
    // The shadow is the box moved down by 2 and widened by 4 on every side: (40, 30, 120, 80)
    // gives (36, 28, 128, 88).
    EXPECT_EQ(shadow->geometry(), QRect(40, 32, 120, 80).adjusted(-4, -4, 4, 4));
    const QImage seen = window.grab().toImage();
    // The box ends at row 109 and the shadow at row 115, so row 111 is shaded and row 150 is plain
    // window.
    EXPECT_LT(seen.pixelColor(100, 111).lightness(), 245) << "darker just under the box";
    EXPECT_EQ(seen.pixelColor(100, 150).lightness(), 255) << "white farther away";
    testsupport::savePicture(&window, QStringLiteral("frame_shadow"));
    // Taken after the first grab, so the picture for this size has been drawn and counted already.
    const int drawn = shadow->pictureCount();
    box->update();
    box->move(60, 50);
    // Forces a paint after the update and the move; a needless redraw of the shadow's picture
    // would show in the count.
    window.grab();
    EXPECT_EQ(shadow->geometry(), QRect(60, 52, 120, 80).adjusted(-4, -4, 4, 4));
    EXPECT_EQ(shadow->pictureCount(), drawn) << "a move draws the picture no more";
    // A new size needs a new picture, exactly one more.
    box->resize(100, 60);
    window.grab();
    EXPECT_EQ(shadow->pictureCount(), drawn + 1);
    // The shadow has to follow hiding and showing directly, since no events are processed before
    // the checks.
    box->hide();
    EXPECT_FALSE(shadow->isVisible());
    box->show();
    EXPECT_TRUE(shadow->isVisible());
    // A box that fills its own parent casts its shadow around that parent.
    auto *panel = new QWidget(&window);
    panel->setGeometry(180, 20, 100, 60);
    auto *filling = new QWidget(panel);
    // The box covers the panel completely. A shadow inside the panel would be clipped at the
    // panel's edges, so it has to belong to the window instead.
    filling->setGeometry(0, 0, 100, 60);
    StyleClass::set(filling, "bgGradient titleBox");
    panel->show();
    FrameShadow *outer = FrameShadow::apply(filling);
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->parentWidget(), &window);
    EXPECT_EQ(outer->geometry(), QRect(180, 22, 100, 60).adjusted(-4, -4, 4, 4));
    // Only the panel moves; the box keeps its place inside it. The shadow must therefore follow
    // the panel's geometry and not just the box's.
    panel->move(170, 30);
    EXPECT_EQ(outer->geometry(), QRect(170, 32, 100, 60).adjusted(-4, -4, 4, 4));

    // A class without the shadow takes it away; the box's end takes it too.
    StyleClass::set(box, "bgGradient coteBox");
    // Calling apply again after a class change looks at the classes afresh and returns null when
    // the shadow is no longer wanted.
    EXPECT_FALSE(FrameShadow::apply(box));
    StyleClass::set(box, "menuResizeWindow");
    // A guarded pointer, because the shadow is expected to be destroyed with the box and a plain
    // pointer would be left dangling.
    QPointer<FrameShadow> again = FrameShadow::apply(box);
    ASSERT_TRUE(again);
    delete box;
    // No event loop runs in the test, so objects marked with deleteLater would stay alive; sending
    // the deferred deletions here lets the check see the final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(again.isNull());
}

} // namespace
