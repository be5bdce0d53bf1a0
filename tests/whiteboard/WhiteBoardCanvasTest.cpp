/*
 * Tests the whiteboard as a user sees it, with strokes coming in two ways: received ones through
 * onDrawDown, onDrawMove and onDrawUp with a sender, and local ones through the mouse methods.
 * Both are subject to rights that depend on the shared room model: who presents, who holds the
 * microphone and whether management rights are withdrawn. The tests therefore change the model
 * first, then draw, and count the strokes left on the board. Received strokes use one tool per
 * sender and board, apart from the local user's current tool. The last test mainly produces
 * pictures to look at.
 */
#include "WhiteBoardFixture.h"

#include "skins/QVHSlider.h"
#include "whiteboard/IDraw.h"
#include "whiteboard/StrokeItem.h"
#include "whiteboard/UIWhiteBoard.h"
#include "whiteboard/WhiteBoardRights.h"

#include <QGraphicsPixmapItem>
#include <QScrollBar>

namespace {

class WhiteBoardCanvasTest : public WhiteBoardTest
{
protected:
    void SetUp() override
    {
        WhiteBoardTest::SetUp();
        board = std::make_unique<UIWhiteBoard>(QStringLiteral("0"));
        board->resize(800, 600);
        // Each board in these tests gets this call before it is given strokes or asked for input.
        board->hasComplete();
    }
    void TearDown() override
    {
        // The board goes first, while the model and the page fetcher it works with are still in
        // place.
        board.reset();
        WhiteBoardTest::TearDown();
    }

    // Counts just the stroke items that hold a drawing, so page pictures, pointers and strokes
    // without content do not disturb the numbers. Without an argument it looks at the fixture's
    // own board.
    int strokeCount(UIWhiteBoard *b = nullptr) const
    {
        int n = 0;
        for (QGraphicsItem *item : (b ? b : board.get())->whiteBoardUtil()->elements())
            if (auto *stroke = dynamic_cast<StrokeItem *>(item); stroke && stroke->hasDrawing())
                ++n;
        return n;
    }
    // A whole received pen stroke.
    void receiveStroke(const char *id, const char *type, const char *tool = "wbPen", UIWhiteBoard *b = nullptr)
    {
        UIWhiteBoard *target = b ? b : board.get();
        const QString user = QString::fromLatin1(id), kind = QString::fromLatin1(type), code = QString::fromLatin1(tool);
        target->onDrawDown(code, user, kind, 10, 10);
        // Size, opacity, line colour and fill colour travel with each move and with the release,
        // but not with the press.
        target->onDrawMove(code, user, kind, 60, 40, 2, 1, 0xFF0000, 0xEAEAEA);
        target->onDrawUp(code, user, kind, 60, 40, 2, 1, 0xFF0000, 0xEAEAEA);
    }

    std::unique_ptr<UIWhiteBoard> board;
};

TEST_F(WhiteBoardCanvasTest, ReceivedStrokesAreDrawnOnlyForThePresenterAndTheSpeaker)
{
    giveMicTo("s1");
    struct Case {
        const char *id, *type;
        bool drawn;
        const char *why;
    };
    // A sender must be in the room's list with the same type as in the message, and must be the
    // presenter or hold the microphone. The type alone is not believed: u2 is listed as isUser, so
    // claiming isServer does not help. The local user's own strokes come back as an echo and are
    // skipped, since they are already on the board.
    const Case cases[] = {
        {"me", "isUser", false, "own echo"},
        {"t1", "isServer", true, "presenter"},
        {"s1", "isUser", true, "microphone holder"},
        {"u2", "isUser", false, "neither presenter nor speaker"},
        {"zz", "isServer", false, "not in the room"},
        {"", "isServer", false, "no sender"},
        {"t1", "isUser", false, "type differs from the room's list"},
        {"u2", "isServer", false, "claims to be the presenter"},
    };
    for (const Case &c : cases) {
        // An empty sender clears the board without a rights check, so each case starts from zero
        // strokes.
        board->onClear(QString());
        receiveStroke(c.id, c.type);
        EXPECT_EQ(strokeCount(), c.drawn ? 1 : 0) << c.why;
    }
    // The last accepted tool is kept separately for presenter and microphone holder, and the
    // refused senders have not changed either.
    EXPECT_EQ(model->serverSelectTool(), QStringLiteral("wbPen"));
    EXPECT_EQ(model->micSelectTool(), QStringLiteral("wbPen"));
}

TEST_F(WhiteBoardCanvasTest, EachSenderHasItsOwnReplayToolOnEachBoard)
{
    giveMicTo("s1");
    UIWhiteBoard other(QStringLiteral("1"));
    other.hasComplete();
    // The line is left open on purpose, without its release, so that the strokes below fall in the
    // middle of it.
    board->onDrawDown(QStringLiteral("wbLine"), QStringLiteral("t1"), QStringLiteral("isServer"), 0, 0);
    IDraw *presenterTool = board->replayDraw(QStringLiteral("t1"));
    // The speaker's pen stroke in between neither moves the presenter's anchor nor replaces its tool.
    receiveStroke("s1", "isUser", "wbPen");
    // A tool change received on the other board leaves this board's tools alone.
    receiveStroke("t1", "isServer", "wbRectangleShape", &other);
    EXPECT_EQ(board->replayDraw(QStringLiteral("t1")), presenterTool);
    EXPECT_EQ(board->replayTool(QStringLiteral("t1")), QStringLiteral("wbLine"));
    // Finishes the line started at 0,0. With the speaker's pen stroke that makes two strokes here,
    // and the rectangle counts on the other board alone.
    board->onDrawUp(QStringLiteral("wbLine"), QStringLiteral("t1"), QStringLiteral("isServer"), 100, 0, 2, 1, 0, 0);
    ASSERT_EQ(strokeCount(), 2);
    EXPECT_EQ(strokeCount(&other), 1);
    EXPECT_NE(board->replayDraw(QStringLiteral("s1")), presenterTool);

    // A code without a tool keeps the sender's last one.
    board->onDrawDown(QStringLiteral("wbPointer"), QStringLiteral("t1"), QStringLiteral("isServer"), 0, 0);
    EXPECT_EQ(board->replayDraw(QStringLiteral("t1")), presenterTool);
}

TEST_F(WhiteBoardCanvasTest, DrawingControlFollowsPresenterAndSpeakerOnEveryChange)
{
    // Choosing a tool does not give the right to draw, so the board still takes no input until the
    // microphone arrives.
    model->setWbSelectTool(QStringLiteral("wbPen"));
    EXPECT_FALSE(model->wbControlEnabled());
    EXPECT_FALSE(board->takesInput());
    giveMicTo("me");
    EXPECT_TRUE(model->wbControlEnabled());
    EXPECT_TRUE(board->takesInput());

    // A new board (a tab added) keeps the speaker's control.
    UIWhiteBoard added(QStringLiteral("1"));
    added.hasComplete();
    // Creating and completing another board must not reset the shared flag, or adding a tab would
    // silence the speaker.
    EXPECT_TRUE(model->wbControlEnabled());
    EXPECT_TRUE(added.takesInput());

    // A rights flag written from elsewhere grants nothing the rights do not allow.
    giveMicTo("s1");
    EXPECT_FALSE(board->takesInput());
    // The setter checks the rights again instead of storing what it is given, so this true does
    // not stick.
    model->setWbControlEnabled(true);
    EXPECT_FALSE(model->wbControlEnabled());
    EXPECT_FALSE(board->takesInput());
    // Calls the mouse methods directly, so the board itself must refuse the stroke even if an
    // event reaches it.
    board->onMouseDown(QPointF(5, 5));
    board->onMouseUp(QPointF(50, 50));
    EXPECT_EQ(strokeCount(), 0);

    bePresenter();
    EXPECT_TRUE(board->takesInput());
    EXPECT_EQ(board->wbScroller()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << "a drag draws";
    // An empty tool stands for the plain cursor. Drawing and scrolling both use a drag, so the
    // scroll bars are off while a tool is chosen.
    model->setWbSelectTool(QString());
    EXPECT_EQ(board->wbScroller()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded) << "the cursor scrolls";
}

// Withdrawing a speaker's management rights takes his drawing with them, on his own board and
// on everyone else's; giving them back gives it back.
TEST_F(WhiteBoardCanvasTest, ASpeakerWithoutManagementRightsNeitherDrawsNorIsDrawn)
{
    model->setWbSelectTool(QStringLiteral("wbPen"));
    giveMicTo("me");
    ASSERT_TRUE(board->takesInput());
    // As the rights notice does it: the record first, then the whiteboard's flag.
    self->setLimitManageFlag(1);
    model->setWbControlEnabled(false);
    EXPECT_FALSE(model->wbControlEnabled());
    EXPECT_FALSE(board->takesInput());
    board->onMouseDown(QPointF(5, 5));
    board->onMouseUp(QPointF(50, 50));
    EXPECT_EQ(strokeCount(), 0);
    self->setLimitManageFlag(0);
    // Control returns from the change to the user record alone; nothing sets the whiteboard flag
    // to true again.
    EXPECT_TRUE(model->wbControlEnabled());
    EXPECT_TRUE(board->takesInput());

    giveMicTo("s1");
    // For a received stroke the sender's entry in the room's list decides. The speaker object from
    // giveMicTo() carries just an id, so the flag has to be set in the list.
    model->updateUserListEntry(QStringLiteral("s1"), [](User &user) { user.setLimitManageFlag(1); });
    receiveStroke("s1", "isUser");
    EXPECT_EQ(strokeCount(), 0);
    model->updateUserListEntry(QStringLiteral("s1"), [](User &user) { user.setLimitManageFlag(0); });
    receiveStroke("s1", "isUser");
    EXPECT_EQ(strokeCount(), 1);
}

TEST_F(WhiteBoardCanvasTest, WhoDrawsAndWhoPublishesPages)
{
    struct Case {
        const char *who, *type;
        double roomAdmin;
        bool speaker, draws, publishes;
    };
    // Drawing and publishing are separate rights. Presenter and speaker have both, while a room
    // admin who is neither may publish pages but not draw.
    const Case cases[] = {
        {"presenter", "isServer", 0, false, true, true},
        {"speaker", "isUser", 0, true, true, true},
        {"assistant (opens shared files)", "isUser", 1, false, false, true},
        {"other", "isUser", 0, false, false, false},
    };
    for (const Case &c : cases) {
        self->setUserType(QString::fromLatin1(c.type));
        self->setRoomAdmin(c.roomAdmin);
        // The microphone is set or taken away in each round, otherwise the speaker case would lend
        // its rights to the cases after it.
        c.speaker ? giveMicTo("me") : model->setCurrentMicUser(nullptr);
        EXPECT_EQ(WhiteBoardRights::hasDrawingRights(model), c.draws) << c.who;
        EXPECT_EQ(WhiteBoardRights::mayPublishPages(model), c.publishes) << c.who;
    }
}

TEST_F(WhiteBoardCanvasTest, LocalStrokesAreDrawnWhilePressedOnly)
{
    bePresenter();
    model->setWbSelectTool(QStringLiteral("wbPen"));
    board->onMouseMove(QPointF(1, 1), false);
    EXPECT_EQ(strokeCount(), 0);
    board->onMouseDown(QPointF(10, 10));
    // Twenty moves within one press extend a single stroke and do not start new ones.
    for (int i = 1; i <= 20; ++i)
        board->onMouseMove(QPointF(10 + i, 10), true);
    board->onMouseUp(QPointF(30, 10));
    EXPECT_EQ(strokeCount(), 1);
    // The button is reported as pressed, but the last press has already ended, so this move has no
    // stroke to extend.
    board->onMouseMove(QPointF(100, 100), true);
    EXPECT_EQ(strokeCount(), 1) << "no press, no stroke";
}

TEST_F(WhiteBoardCanvasTest, ClearFromOthersAndTheirPointer)
{
    receiveStroke("t1", "isServer");
    board->onClear(QStringLiteral("me"));
    EXPECT_EQ(strokeCount(), 1) << "own echo";
    // u2 is in the room but neither presents nor speaks, and whoever may not draw may not clear
    // either.
    board->onClear(QStringLiteral("u2"));
    EXPECT_EQ(strokeCount(), 1) << "not a drawer";
    board->onClear(QStringLiteral("t1"));
    EXPECT_EQ(strokeCount(), 0);

    // The presenter's pointer sits on the page point it was moved to, at any zoom.
    model->setServerSelectTool(QStringLiteral("wbPointer"));
    EXPECT_TRUE(board->wbPointer()->isVisible());
    // At zoom 2 the page point 100,50 appears at 200,100 in the view. The pointer keeps the page
    // point as its position and leaves the scaling to the view.
    room->setWbScale(2);
    board->onDrawMove(QStringLiteral("wbPointer"), QStringLiteral("t1"), QStringLiteral("isServer"), 100, 50, 2, 1, 0, 0);
    EXPECT_EQ(board->wbPointer()->pos(), QPointF(100, 50));
    EXPECT_EQ(board->wbScroller()->mapFromScene(board->wbPointer()->pos()), QPoint(200, 100));
    bePresenter();
    EXPECT_FALSE(board->wbPointer()->isVisible()) << "never on the presenter's own board";
}

TEST_F(WhiteBoardCanvasTest, TheLoadingBarShowsProgressAndTheErrorText)
{
    board->openFile(QStringLiteral("f"), QStringLiteral("png"), QStringLiteral("pdf"), QStringLiteral("doc"),
                    QStringLiteral("http://files.example/doc_1.png"), QStringLiteral("http://files.example/doc.pdf"), 3,
                    1, false);
    // Asks isHidden() because the board itself is never shown in this test, which would make
    // isVisible() false for its children in any case.
    EXPECT_FALSE(board->loadingBox()->isHidden());
    EXPECT_EQ(board->bar()->txt(), QStringLiteral("LOADING 0%"));
    fetches.first().callbacks.progress(45, 100);
    EXPECT_EQ(board->bar()->txt(), QStringLiteral("LOADING 45%"));
    EXPECT_TRUE(board->bar()->showTrackHighlight());
    // The first failure is used up by the automatic retry; the second one brings the error text.
    answerFetch(QByteArray());
    answerFetch(QByteArray());
    // The fixture's language texts are the keys in angle brackets, so this checks which text is
    // chosen, not its wording.
    EXPECT_EQ(board->bar()->txt(), QStringLiteral("<Public_HitRefresh>"));
    EXPECT_EQ(board->bar()->txtColor(), 0xFF0000u);
}

} // namespace

#include "support/Pictures.h"
#include "whiteboard/impl/TextDrawImpl.h"


namespace {

TEST_F(WhiteBoardCanvasTest, PicturesOfEachToolOverAPage)
{
    board->openFile(QStringLiteral("f"), QStringLiteral("png"), QStringLiteral("pdf"), QStringLiteral("doc"),
                    QStringLiteral("http://files.example/doc_1.png"), QStringLiteral("http://files.example/doc.pdf"), 1,
                    1, false);
    // Leaves the fetch open at 45 %, so the first picture shows the loading bar partly filled.
    fetches.first().callbacks.progress(45, 100);
    board->show();
    QCoreApplication::processEvents();
    testsupport::savePicture(board.get(), QStringLiteral("UIWhiteBoard_loading"));
    answerFetch(samplePage(QStringLiteral("Chapter 3: Triangles")));

    const QString t1 = QStringLiteral("t1"), server = QStringLiteral("isServer");
    // Replays one received stroke from the presenter, with a single move between press and
    // release.
    const auto shape = [&](const char *tool, QPointF from, QPointF to, double size, double alpha, quint32 line, quint32 fill) {
        const QString code = QString::fromLatin1(tool);
        board->onDrawDown(code, t1, server, from.x(), from.y());
        // The middle point is set 15 lower so that a pen stroke visibly bends: from 60,120 to
        // 220,140 it passes through 140,145. The release then gives the real end point.
        board->onDrawMove(code, t1, server, (from.x() + to.x()) / 2, (from.y() + to.y()) / 2 + 15, size, alpha, line, fill);
        board->onDrawUp(code, t1, server, to.x(), to.y(), size, alpha, line, fill);
    };
    shape("wbPen", {60, 120}, {220, 140}, 3, 1, 0xE53935, 0);
    shape("wbLine", {60, 180}, {260, 180}, 4, 1, 0x1E88E5, 0);
    shape("wbArrow", {300, 250}, {430, 160}, 3, 1, 0x43A047, 0);
    shape("wbRectangleShape", {460, 120}, {640, 220}, 2, 0.5, 0x000000, 0xFFEB3B);
    shape("wbEllipse", {80, 260}, {260, 380}, 3, 0.75, 0x8E24AA, 0x80DEEA);
    shape("wbRubber", {440, 300}, {620, 300}, 8, 1, 0, 0);
    // Received strokes use the sender's replay tool, so the local current tool has not become a
    // text tool.
    auto *text = dynamic_cast<TextDrawImpl *>(board->currentDraw());
    EXPECT_EQ(text, nullptr);
    // A committed text label, as the local text tool leaves it.
    bePresenter();
    model->setWbSelectTool(QStringLiteral("wbFont"));
    // With wbFont chosen, the press creates the text area that is reached below through the tool's
    // newArea.
    board->onMouseDown(QPointF(320, 400));
    auto *tool = dynamic_cast<TextDrawImpl *>(board->currentDraw());
    // Must stop the test here, because newArea is used on the next line.
    ASSERT_TRUE(tool && tool->newArea);
    tool->newArea->setPlainText(QStringLiteral("a² + b² = c²"));
    board->onMouseUp(QPointF(320, 400));
    board->onMouseDown(QPointF(600, 460));
    board->onMouseUp(QPointF(600, 460));
    model->setServerSelectTool(QStringLiteral("wbPointer"));
    // The presenter's pointer is not shown on the presenter's own board, so the local user becomes
    // a plain user again. Setting the current user to null and back makes the model take up the
    // changed type.
    self->setUserType(QStringLiteral("isUser"));
    model->setCurrentUser(nullptr);
    model->setCurrentUser(self);
    board->onDrawMove(QStringLiteral("wbPointer"), t1, server, 520, 420, 2, 1, 0, 0);
    board->show();
    testsupport::savePicture(board.get(), QStringLiteral("UIWhiteBoard_tools"));

    // The eraser takes the rectangle and the rubber line.
    shape("wbEraser", {430, 100}, {660, 330}, 1, 1, 0, 0);
    testsupport::savePicture(board.get(), QStringLiteral("UIWhiteBoard_erased"));
}

} // namespace
