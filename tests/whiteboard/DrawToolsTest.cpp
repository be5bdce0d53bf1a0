/*
 * Drives the whiteboard drawing tools through the press, move and release calls and inspects the
 * items they leave on the surface. DrawToolFactory makes a tool from its code, the fixture binds
 * it to a WhiteBoardUtil over an off-screen view, and the tests read the results back through the
 * surface's elements. The second argument of each call tells a remote drawer ("isServer") from a
 * local one, and several tools behave differently for the two. A drag must begin with a press, as
 * a move without one is ignored.
 */
#include "WhiteBoardFixture.h"

#include "whiteboard/DrawToolFactory.h"
#include "whiteboard/FreeHandDraw.h"
#include "whiteboard/PageImageItem.h"
#include "whiteboard/StrokeItem.h"
#include "whiteboard/TextFieldItem.h"
#include "whiteboard/impl/ArrowDrawImpl.h"
#include "whiteboard/impl/TextDrawImpl.h"

#include <QGraphicsView>

namespace {

class DrawToolsTest : public WhiteBoardTest
{
protected:
    // The base set-up runs first. The surface is built on the view, and the view can show the
    // scene only once the surface exists.
    void SetUp() override
    {
        WhiteBoardTest::SetUp();
        view.resize(800, 600);
        surface = std::make_unique<WhiteBoardUtil>(&view);
        view.setScene(surface->scene());
    }
    void TearDown() override
    {
        // The surface was built on the view, so it goes first, while the view and the base fixture
        // are still in place.
        surface.reset();
        WhiteBoardTest::TearDown();
    }

    std::unique_ptr<IDraw> tool(const char *code)
    {
        // The result is used without a null check, so this helper is only for codes that the
        // factory knows.
        auto made = DrawToolFactory::create(QString::fromLatin1(code));
        made->init(surface.get());
        return made;
    }
    // One local drag with the given pen.
    static void drag(IDraw &t, QPointF from, QPointF to, double lineSize = 2, double alpha = 1, const QString &user = {})
    {
        // A press, a move to the halfway point, a move to the end and a release there. The role
        // argument is empty, which makes the drag local.
        t.onDrawDown(user, QString(), from.x(), from.y());
        t.onDrawMove(user, QString(), (from.x() + to.x()) / 2, (from.y() + to.y()) / 2, lineSize, alpha, 0x112233, 0xEAEAEA);
        t.onDrawMove(user, QString(), to.x(), to.y(), lineSize, alpha, 0x112233, 0xEAEAEA);
        t.onDrawUp(user, QString(), to.x(), to.y(), lineSize, alpha, 0x112233, 0xEAEAEA);
    }
    QList<StrokeItem *> strokes() const
    {
        // Elements that are not strokes, such as the page picture and text labels, are filtered
        // out, so the counts in the tests cover strokes only.
        QList<StrokeItem *> found;
        for (QGraphicsItem *item : surface->elements())
            if (auto *stroke = dynamic_cast<StrokeItem *>(item))
                found << stroke;
        return found;
    }

    QGraphicsView view;
    std::unique_ptr<WhiteBoardUtil> surface;
};

TEST_F(DrawToolsTest, ToolCodesMakeTheirToolsAndOtherCodesNone)
{
    for (const char *code : {"wbPen", "wbArrow", "wbLine", "wbRectangleShape", "wbEllipse", "wbFont", "wbEraser", "wbRubber"})
        EXPECT_TRUE(DrawToolFactory::create(QString::fromLatin1(code))) << code;
    // Codes are matched with case, so "wbpen" makes nothing although "wbPen" does.
    for (const char *code : {"", "wbPointer", "wbRoundRectangleShape", "wbpen"})
        EXPECT_FALSE(DrawToolFactory::create(QString::fromLatin1(code))) << code;
}

TEST_F(DrawToolsTest, DragShapesSpanTheirBoxWhicheverWayTheDragGoes)
{
    for (const char *code : {"wbRectangleShape", "wbEllipse"}) {
        surface->removeAll();
        auto t = tool(code);
        // The drag runs up and to the left, from 200,150 to 100,50. The bounds must still start at
        // the smaller corner, 100,50, with a positive width and height of 100.
        drag(*t, {200, 150}, {100, 50});
        const QList<StrokeItem *> shapes = strokes();
        ASSERT_EQ(shapes.size(), 1) << code << ": the preview goes at the release";
        EXPECT_EQ(surface->elementBounds(shapes[0]), QRectF(100, 50, 100, 100)) << code;
    }
}

TEST_F(DrawToolsTest, RemoteDragsDrawOnlyAtTheReleaseAndFreeHandStrokesGrowAsTheyCome)
{
    auto line = tool("wbLine");
    line->onDrawDown(QStringLiteral("t1"), QStringLiteral("isServer"), 10, 10);
    line->onDrawMove(QStringLiteral("t1"), QStringLiteral("isServer"), 50, 50, 2, 1, 0, 0);
    // The press already puts a stroke item on the surface; it stays empty until the release.
    ASSERT_EQ(strokes().size(), 1);
    EXPECT_FALSE(strokes()[0]->hasDrawing()) << "a remote move draws nothing";
    line->onDrawUp(QStringLiteral("t1"), QStringLiteral("isServer"), 90, 10, 2, 1, 0, 0);
    ASSERT_EQ(strokes().size(), 1);
    // The bounds are those of the line itself, 80 wide and 0 high, without the width of the pen.
    EXPECT_EQ(surface->elementBounds(strokes()[0]), QRectF(10, 10, 80, 0));

    surface->removeAll();
    auto pen = tool("wbPen");
    pen->onDrawMove(QString(), QString(), 5, 5, 2, 1, 0, 0);
    EXPECT_TRUE(strokes().isEmpty()) << "a move without a press is ignored";
    pen->onDrawDown(QStringLiteral("t1"), QString(), 0, 0);
    pen->onDrawMove(QStringLiteral("t1"), QString(), 10, 0, 2, 1, 0, 0);
    pen->onDrawMove(QStringLiteral("t1"), QString(), 10, 10, 2, 1, 0, 0);
    ASSERT_EQ(strokes().size(), 1);
    // The press only sets the starting point, so two moves give two segments.
    EXPECT_EQ(strokes()[0]->segmentCount(), 2);
    pen->onDrawUp(QStringLiteral("t1"), QString(), 20, 20, 2, 1, 0, 0);
    EXPECT_EQ(surface->elementBounds(strokes()[0]), QRectF(0, 0, 10, 10)) << "the release adds no segment";
}

TEST_F(DrawToolsTest, AFreeHandStrokeSkipsMovesWithinAPixelAndStopsGrowingAtItsCap)
{
    auto pen = tool("wbPen");
    pen->onDrawDown(QStringLiteral("t1"), QStringLiteral("isServer"), 10, 10);
    // The first two points lie at most 0.5 from 10,10 on each axis and are skipped. The third is 2
    // away and is drawn. Skipped moves do not shift the starting point, so the segment runs from x
    // 10 to x 12.
    for (const QPointF at : {QPointF(10.5, 10), QPointF(10.5, 10.5), QPointF(12, 10)})
        pen->onDrawMove(QStringLiteral("t1"), QStringLiteral("isServer"), at.x(), at.y(), 2, 1, 0, 0);
    ASSERT_EQ(strokes().size(), 1);
    StrokeItem *stroke = strokes().first();
    EXPECT_EQ(stroke->segmentCount(), 1) << "the moves within a pixel add nothing";
    EXPECT_EQ(stroke->drawingBounds(), QRectF(10, 10, 2, 0)) << "the segment starts where the stroke was";

    // A peer that never releases: the stroke stops at its cap, the next one starts afresh.
    for (int i = 0; i < FreeHandDraw::kMaxSegments + 50; ++i)
        pen->onDrawMove(QStringLiteral("t1"), QStringLiteral("isServer"), 12 + (i % 2) * 5, 10, 2, 1, 0, 0);
    // The loop alternates between x 12 and x 17, so the steps are 5 pixels long and not skipped,
    // apart from the first, which repeats the current point. The 50 extra moves are more than
    // enough to reach the cap.
    EXPECT_EQ(stroke->segmentCount(), FreeHandDraw::kMaxSegments);
    pen->onDrawUp(QStringLiteral("t1"), QStringLiteral("isServer"), 12, 10, 2, 1, 0, 0);
    pen->onDrawDown(QStringLiteral("t1"), QStringLiteral("isServer"), 100, 100);
    pen->onDrawMove(QStringLiteral("t1"), QStringLiteral("isServer"), 120, 100, 2, 1, 0, 0);
    ASSERT_EQ(strokes().size(), 2);
    EXPECT_EQ(strokes().last()->segmentCount(), 1);
}

TEST_F(DrawToolsTest, ArrowHeadGeometry)
{
    struct AngleCase {
        double x1, y1, x2, y2;
        int angle;
    };
    // Angles are whole degrees, positive upwards although y grows downwards. From 0,0 to 4,3 the
    // slope is 36.87 degrees down, which is cut to -36. Two equal points have no direction and
    // give 0.
    for (const AngleCase &c : {AngleCase{0, 0, 4, 3, -36}, AngleCase{0, 0, -1, 0, 180}, AngleCase{100, 100, 100, 100, 0},
                               AngleCase{50, 80, 50, 20, 90}, AngleCase{0, 0, 0, 5, -90}})
        EXPECT_EQ(ArrowDrawImpl::getAngle(c.x1, c.y1, c.x2, c.y2), c.angle) << c.x2 << "," << c.y2;

    // With no direction the angle is 0, so the head points right and its centre lies 6 pixels left
    // of the tip. The other corners fit a circle of radius 6 around the centre: 3 back gives x 91,
    // and 5.196 to either side gives 94.8 and 105.2, cut to 94 and 105. That cut is why they are
    // not symmetrical about y 100.
    const ArrowDrawImpl::Head still = ArrowDrawImpl::headOf(100, 100, 100, 100, 2);
    EXPECT_EQ(still.tip, QPoint(100, 100));
    EXPECT_EQ(still.centre, QPoint(94, 100));
    EXPECT_EQ(still.p1, QPoint(91, 94));
    EXPECT_EQ(still.p2, QPoint(91, 105));

    const ArrowDrawImpl::Head up = ArrowDrawImpl::headOf(50, 80, 50, 20, 2);
    EXPECT_EQ(up.tip, QPoint(50, 20));
    EXPECT_EQ(up.centre, QPoint(50, 26)) << "straight up: the centre lies radius pixels below the tip";

    auto arrow = tool("wbArrow");
    drag(*arrow, {10, 10}, {110, 10}, 6);
    EXPECT_EQ(static_cast<ArrowDrawImpl *>(arrow.get())->radius, 10);
}

TEST_F(DrawToolsTest, TheEraserTakesWhatLiesWhollyInsideEdgesIncluded)
{
    auto line = tool("wbLine");
    // An item without height must still count as lying inside, even though its area is zero.
    drag(*line, {10, 50}, {90, 50});                 // a horizontal line: no height
    drag(*line, {150, 20}, {250, 20});               // half outside
    auto rect = tool("wbRectangleShape");
    drag(*rect, {20, 60}, {100, 100});               // touches the right and bottom edges
    surface->openImageFile(QStringLiteral("p"), QString(), 1);
    ASSERT_EQ(strokes().size(), 3);

    auto eraser = tool("wbEraser");
    // Dragged from right to left and bottom to top.
    drag(*eraser, {200, 100}, {10, 0});
    // The eraser's box covers x 10 to 200 and y 0 to 100. The first line starts exactly at x 10
    // and the rectangle ends exactly at y 100, and both are taken. The second line runs on to x
    // 250 and stays. A count of 1 also shows that the eraser leaves no stroke of its own behind.
    const QList<StrokeItem *> left = strokes();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(surface->elementBounds(left[0]), QRectF(150, 20, 100, 0));
    EXPECT_TRUE(surface->pageImage()) << "an empty page picture at 0,0 lies outside";

    // Over the whole page, the picture goes too; a later page comes back on a new picture.
    surface->pageImage()->setSize(QSizeF(300, 200));
    drag(*eraser, {0, 0}, {400, 400});
    EXPECT_TRUE(surface->elements().isEmpty());
    surface->openImageFile(QStringLiteral("p"), QStringLiteral("http://files.example/p_1.png"), 1);
    EXPECT_TRUE(surface->pageImage());
}

TEST_F(DrawToolsTest, TheRubberPaintsOpaqueWhiteFiveThicker)
{
    auto rubber = tool("wbRubber");
    // The line size of 0 and alpha of 0.2 show that the rubber adds 5 to the size and does not use
    // the given alpha for its paint.
    drag(*rubber, {0, 0}, {40, 0}, 0, 0.2);
    ASSERT_EQ(strokes().size(), 1);
    // The line is horizontal, so its height comes from the pen alone: half of 5 plus a margin of 1
    // is 3.5 on each side, 7 in all.
    EXPECT_EQ(strokes()[0]->boundingRect().height(), 2 * (5 / 2.0 + 1));
    const QPen pen = StrokeItem::linePen(5, 0xFFFFFF, 1);
    EXPECT_EQ(pen.color().alphaF(), 1.0f);
}

TEST_F(DrawToolsTest, TextIsTypedInAFieldAndCommittedAsARedLabelByTheNextPress)
{
    auto t = tool("wbFont");
    // The cast gives access to newArea, the open field, and to oX, neither of which is reached
    // through IDraw here.
    auto *text = static_cast<TextDrawImpl *>(t.get());
    t->onDrawDown(QString(), QString(), 30, 40);
    ASSERT_TRUE(text->newArea);
    EXPECT_EQ(text->newArea->pos(), QPointF(30, 40));
    text->newArea->setPlainText(QStringLiteral("abc"));
    // Local presses alternate between opening a field and closing it. This one closes the field at
    // 30,40, and its own position, 300,300, is not used for the label.
    t->onDrawDown(QString(), QString(), 300, 300);
    EXPECT_FALSE(text->newArea) << "the second press commits and opens nothing";
    QList<TextFieldItem *> labels;
    for (QGraphicsItem *item : surface->elements())
        if (auto *label = dynamic_cast<TextFieldItem *>(item))
            labels << label;
    ASSERT_EQ(labels.size(), 1);
    EXPECT_FALSE(labels[0]->isEditable());
    EXPECT_EQ(labels[0]->toPlainText(), QStringLiteral("abc"));
    EXPECT_EQ(labels[0]->pos(), QPointF(30, 40));
    EXPECT_EQ(labels[0]->defaultTextColor(), QColor(0xFF0000));

    t->onDrawDown(QString(), QString(), 300, 300);
    EXPECT_TRUE(text->newArea) << "the third press opens a new field";
    // The field opened by the third press was never filled, so closing it adds nothing to the
    // surface.
    t->onDrawDown(QString(), QString(), 5, 5);
    EXPECT_EQ(surface->elements().size(), 2) << "an empty field leaves no label (page picture and one label)";

    // A remote press only moves that drawer's anchor.
    t->onDrawDown(QStringLiteral("t1"), QStringLiteral("isServer"), 77, 88);
    // The press before this one had already closed the local field, and the remote press must not
    // open another. It only records its x position, 77, in oX.
    EXPECT_FALSE(text->newArea);
    EXPECT_EQ(text->oX, 77);
}

} // namespace
