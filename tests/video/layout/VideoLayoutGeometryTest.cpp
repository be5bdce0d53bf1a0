#include "video/layout/VideoLayoutGeometry.h"

#include <gtest/gtest.h>

namespace {

const VideoLayoutSpec &stageLayout(const char *value)
{
    return VideoLayoutSpec::select(VideoLayoutFamily::Stage, QString::fromLatin1(value));
}

const VideoLayoutSpec &wallLayout(const char *value)
{
    return VideoLayoutSpec::select(VideoLayoutFamily::Wall, QString::fromLatin1(value));
}

// One size example: a layout, its size and display mode, the cell size it had, and what the
// rule must give (a cell's expected size is checked where one is named).
struct SizeExample {
    VideoLayoutFamily family;
    const char *layout;
    double width, height, tile;
    QSize previous;
    QSize cell, grid;
    int namedCell;           // 0 for none
    QSize namedCellSize;
};

// Before the first size rule the cell is 0 x 0.
const QSize kNoCell(0, 0);
constexpr auto S = VideoLayoutFamily::Stage;
constexpr auto W = VideoLayoutFamily::Wall;

const SizeExample kSizeExamples[] = {
    // Stage, six cells: the worked example, a square one, and sizes of 0 that keep the last.
    {S, "6", 640, 360, 0, kNoCell, {213, 119}, {641, 360}, 1, {427, 239}},
    {S, "6", 640, 360, 0, kNoCell, {213, 119}, {641, 360}, 2, {213, 119}},
    {S, "6", 640, 360, 0, kNoCell, {213, 119}, {641, 360}, 4, {213, 120}},
    {S, "6", 600, 600, 0, kNoCell, {200, 199}, {602, 600}, 1, {401, 399}},
    {S, "6", 0, 360, 0, kNoCell, {0, 0}, {2, 3}, 1, {1, 1}},
    {S, "6", 0, 360, 0, kNoCell, {0, 0}, {2, 3}, 3, {0, 0}},
    {S, "6", 0, 360, 0, kNoCell, {0, 0}, {2, 3}, 6, {0, 1}},
    {S, "6", 640, 0, 0, {213, 119}, {213, 119}, {641, 360}, 0, {}},
    // Stage, the other members: one pixel over for even sizes of four, two for nine.
    {S, "1", 320, 240, 0, kNoCell, {320, 240}, {320, 240}, 1, {320, 240}},
    {S, "4", 640, 360, 0, kNoCell, {320, 180}, {641, 361}, 4, {320, 180}},
    {S, "4", 641, 361, 0, kNoCell, {320, 180}, {641, 361}, 0, {}},
    {S, "9", 320, 240, 0, kNoCell, {106, 80}, {320, 242}, 9, {106, 80}},
    // Wall, six cells: the height decides, stretched, the width decides, equal, a fraction.
    {W, "6", 1300, 760, 0, kNoCell, {336, 252}, {1012, 760}, 1, {673, 505}},
    {W, "6", 1300, 760, 1, kNoCell, {432, 252}, {1300, 760}, 0, {}},
    {W, "6", 760, 1300, 0, kNoCell, {252, 189}, {760, 571}, 0, {}},
    {W, "6", 1004, 754, 0, kNoCell, {333, 250}, {1003, 754}, 0, {}},
    {W, "6", 1005, 700, 0, kNoCell, {309, 232}, {931, 700}, 0, {}},
    {W, "6", 0, 700, 0, {309, 232}, {309, 232}, {931, 700}, 0, {}},
    // Wall, one, two and four cells.
    {W, "1", 1024, 768, 0, kNoCell, {1021, 766}, {1023, 768}, 0, {}},
    {W, "1", 700, 602, 0, kNoCell, {698, 523}, {700, 525}, 0, {}},
    {W, "1", 1002, 602, 1, kNoCell, {1000, 600}, {1002, 602}, 0, {}},
    {W, "2", 1366, 768, 0, kNoCell, {681, 511}, {1365, 513}, 0, {}},
    {W, "2", 800, 300, 0, kNoCell, {397, 298}, {797, 300}, 0, {}},
    {W, "2", 800, 300, 1, kNoCell, {398, 298}, {799, 300}, 0, {}},
    {W, "4", 1003, 603, 0, kNoCell, {400, 300}, {803, 603}, 0, {}},
    {W, "4", 1003, 603, 1, kNoCell, {500, 300}, {1003, 603}, 0, {}},
    {W, "4", 1024, 600, 0, kNoCell, {398, 298}, {799, 599}, 0, {}},
    // Wall, many cells; a display mode other than 1 keeps 4:3 like 0.
    {W, "12", 1000, 700, 0, kNoCell, {198, 149}, {996, 451}, 1, {397, 299}},
    {W, "12", 1000, 700, 1, kNoCell, {198, 232}, {996, 700}, 1, {397, 465}},
    {W, "12", 1000, 700, 2, kNoCell, {198, 149}, {996, 451}, 0, {}},
    {W, "12", 1600, 400, 0, kNoCell, {176, 132}, {886, 400}, 0, {}},
    {W, "12", 1600, 400, 1, kNoCell, {318, 132}, {1596, 400}, 0, {}},
    {W, "8", 1000, 700, 0, kNoCell, {231, 173}, {929, 697}, 1, {695, 521}},
    {W, "25", 1000, 700, 0, kNoCell, {185, 138}, {931, 696}, 25, {185, 138}},
};

} // namespace

TEST(VideoLayoutGeometryTest, EverySizeExampleGivesItsCellsAndGrid)
{
    for (const SizeExample &e : kSizeExamples) {
        const VideoLayoutSpec &spec = VideoLayoutSpec::select(e.family, QString::fromLatin1(e.layout));
        const auto g = VideoLayoutGeometry::compute(spec, e.width, e.height, e.tile, e.previous);
        SCOPED_TRACE(testing::Message() << (e.family == S ? "stage " : "wall ") << e.layout << " at " << e.width
                                        << "x" << e.height << " tile " << e.tile);
        EXPECT_EQ(QSize(g.videoWidth, g.videoHeight), e.cell);
        EXPECT_EQ(g.grid, e.grid);
        ASSERT_EQ(g.cells.size(), spec.num);
        if (e.namedCell > 0) {
            EXPECT_EQ(g.cells[e.namedCell - 1].size(), e.namedCellSize) << "cell " << e.namedCell;
        }
    }
}

TEST(VideoLayoutGeometryTest, SpanningCellsAndRowsSitWhereTheirLayoutsPutThem)
{
    // Twelve on the wall: cell 1 spans 2 x 2, cells 2-4 and 5-7 beside it, 8-12 below.
    const auto twelve = VideoLayoutGeometry::compute(wallLayout("12"), 1000, 700, 0, kNoCell);
    EXPECT_EQ(twelve.cells[0], QRect(1, 1, 397, 299));
    EXPECT_EQ(twelve.cells[1].topLeft(), QPoint(1 + 2 * 199, 1));
    EXPECT_EQ(twelve.cells[4].topLeft(), QPoint(1 + 2 * 199, 1 + 150));
    EXPECT_EQ(twelve.cells[7].topLeft(), QPoint(1, 1 + 2 * 150));
    EXPECT_EQ(twelve.cells[11].topLeft(), QPoint(1 + 4 * 199, 1 + 2 * 150));
    // Eight: cell 1 spans 3 x 3, cells 2-4 stacked beside it.
    const auto eight = VideoLayoutGeometry::compute(wallLayout("8"), 1000, 700, 0, kNoCell);
    EXPECT_EQ(eight.cells[3].topLeft(), QPoint(1 + 3 * 232, 1 + 2 * 174));
    EXPECT_EQ(eight.cells[4].topLeft(), QPoint(1, 1 + 3 * 174));
    // The stage has no border: its six-cell bottom row starts under the spanning cell.
    const auto six = VideoLayoutGeometry::compute(stageLayout("6"), 640, 360, 0, kNoCell);
    EXPECT_EQ(six.cells[0].topLeft(), QPoint(0, 0));
    EXPECT_EQ(six.cells[2].topLeft(), QPoint(428, 120));
    EXPECT_EQ(six.cells[5], QRect(428, 240, 213, 120));
}

TEST(VideoLayoutGeometryTest, LayoutValuesSelectByWholeText)
{
    struct Case { VideoLayoutFamily family; const char *value; int cells; };
    const Case cases[] = {
        {S, "4", 4}, {S, "6", 6}, {S, "9", 9}, {S, "1", 1}, {S, "", 1}, {S, " 6", 1}, {S, "06", 1}, {S, "2", 1},
        {W, "2", 2}, {W, "16", 16}, {W, "25", 25}, {W, "12", 12}, {W, "1", 1}, {W, "3", 1}, {W, "06", 1},
        {W, " 6", 1}, {W, "", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VideoLayoutSpec::select(c.family, QString::fromLatin1(c.value)).num, c.cells)
            << (c.family == S ? "stage '" : "wall '") << c.value << "'";
}

TEST(VideoLayoutGeometryTest, WholePixelsCutTowardZeroAndNaNIsZero)
{
    EXPECT_EQ(VideoLayoutGeometry::toInt32(309.33), 309);
    EXPECT_EQ(VideoLayoutGeometry::toInt32(-0.5), 0);
    EXPECT_EQ(VideoLayoutGeometry::toInt32(-1.7), -1);
    EXPECT_EQ(VideoLayoutGeometry::toInt32(std::nan("")), 0);
    EXPECT_EQ(VideoLayoutGeometry::toInt32(4294967296.0 + 5), 5);
}
