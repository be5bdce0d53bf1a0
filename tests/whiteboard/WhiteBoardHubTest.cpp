// Whiteboards of several participants through the development server: the classroom client's
// canvases on one side, scripted participants opening the same shared objects on the other.
#include "ClassroomFixture.h"

#include "RoomApplication.h"
#include "WhiteBoardFixture.h"
#include "framework/BaseModelLocator.h"
#include "platform/net/SharedObject.h"
#include "whiteboard/StrokeItem.h"
#include "whiteboard/UIWhiteBoard.h"

using platform::Value;

namespace {

const QString kHubRoom = QStringLiteral("1001");

class WhiteBoardHubTest : public ClassroomFixture
{
protected:
    void SetUp() override
    {
        ClassroomFixture::SetUp();
        WhiteBoardUtil::setFetcher([](const QUrl &, QObject *, WhiteBoardUtil::FetchCallbacks c) {
            c.done(pngBytes(320, 240));
        });
    }
    void TearDown() override
    {
        boards.clear();
        WhiteBoardUtil::setFetcher({});
        BaseModelLocator::destroyInstanceForTesting();
        ClassroomFixture::TearDown();
    }

    // The client in the room as `account`, with boards "0" and "2" connected.
    void enterWithBoards(const QString &account)
    {
        ASSERT_TRUE(enter(kHubRoom, account, account + QStringLiteral("-pass")));
        ASSERT_TRUE(pump([&] { return inRoom(); }));
        BaseModelLocator::getWBLSO();
        for (const char *id : {"0", "2"}) {
            auto board = std::make_unique<UIWhiteBoard>(QString::fromLatin1(id));
            board->resize(640, 480);
            boards.push_back(std::move(board));
        }
        ASSERT_TRUE(pump([&] { return boardsConnected(); }));
    }
    bool boardsConnected() const
    {
        for (const auto &board : boards)
            if (!board->soWhiteBoard() || !board->soWhiteBoard()->isConnected())
                return false;
        return true;
    }
    // A scripted participant's copy of a board's shared object, recording the calls it gets.
    platform::net::SharedObject *openBoard(ScriptedPeer &peer, const QString &id, QStringList *calls = nullptr)
    {
        auto *so = platform::net::SharedObject::getRemote(QStringLiteral("soWhiteBoard_") + id, peer.chat().uri(), false,
                                                         &peer);
        if (calls)
            QObject::connect(so, &platform::net::SharedObject::messageReceived, &peer,
                             [calls](const QString &handler, const QList<Value> &arguments) {
                                 // The sender's id: the only argument of a clear, the second of a stroke.
                                 const int at = handler == QLatin1String("onClear") ? 0 : 1;
                                 *calls << handler + QLatin1Char(':') + arguments.value(at).toString();
                             });
        EXPECT_TRUE(so->connect(&peer.chat()));
        EXPECT_TRUE(pump([&] { return so->isConnected(); }));
        return so;
    }
    static int strokesOn(const UIWhiteBoard &board)
    {
        int n = 0;
        for (QGraphicsItem *item : board.whiteBoardUtil()->elements())
            if (auto *stroke = dynamic_cast<StrokeItem *>(item); stroke && stroke->hasDrawing())
                ++n;
        return n;
    }
    static void sendStroke(platform::net::SharedObject *so, const char *id, const char *type)
    {
        so->send(QStringLiteral("onDrawDown"), Value("wbPen"), Value(id), Value(type), Value(10.0), Value(10.0));
        so->send(QStringLiteral("onDrawMove"), Value("wbPen"), Value(id), Value(type), Value(80.0), Value(60.0),
                 Value(3.0), Value(1.0), Value(double(0xFF0000)), Value(double(0xEAEAEA)));
        so->send(QStringLiteral("onDrawUp"), Value("wbPen"), Value(id), Value(type), Value(80.0), Value(60.0),
                 Value(3.0), Value(1.0), Value(double(0xFF0000)), Value(double(0xEAEAEA)));
    }
    // The media side stops and starts again on its port; the client comes back on its next
    // reconnection tick and opens its boards again.
    void restartMediaAndReturn()
    {
        const quint16 port = server.mediaPort();
        server.stopMedia();
        ASSERT_TRUE(pump([&] { return !model->chatConnectOK(); }));
        ASSERT_TRUE(server.startMedia(port));
        clock.advance(12000);
        ASSERT_TRUE(pump([&] { return model->chatConnectOK() && boardsConnected(); }, 15000));
    }
    // Once the client lists the presenter, he shows page 2 on board "0" and draws a stroke over
    // it, which the client's board shows.
    void presenterDrawsOverPage(ScriptedPeer &teacher)
    {
        ASSERT_TRUE(pump([&] { return listedIds().contains(QStringLiteral("1")); }));
        auto *teacherBoard = openBoard(teacher, QStringLiteral("0"));
        teacherBoard->setProperty(QStringLiteral("shareFileData_0"), pageRecord(2));
        UIWhiteBoard &board = *boards[0];
        ASSERT_TRUE(pump([&] { return board.fileData().get(QStringLiteral("currentCount")).toInt() == 2; }));
        // (A stroke sent before the page would have been cleared by it.)
        sendStroke(teacherBoard, "1", "isServer");
        ASSERT_TRUE(pump([&] { return strokesOn(board) == 1; }));
    }
    Value pageRecord(int currentCount) const
    {
        const QString host = QUrl(model->httpUrl()).host();
        Value page = Value::object();
        page.set(QStringLiteral("id"), QStringLiteral("77"));
        page.set(QStringLiteral("converType"), QStringLiteral("png"));
        page.set(QStringLiteral("fileType"), QStringLiteral("pdf"));
        page.set(QStringLiteral("fileName"), QStringLiteral("plan.pdf"));
        page.set(QStringLiteral("filePath"), QStringLiteral("http://%1/fserver/uploads/plan_%2.png").arg(host).arg(currentCount));
        page.set(QStringLiteral("url"), QStringLiteral("http://%1/fserver/uploads/plan.pdf").arg(host));
        page.set(QStringLiteral("count"), 5);
        page.set(QStringLiteral("currentCount"), currentCount);
        return page;
    }

    std::vector<std::unique_ptr<UIWhiteBoard>> boards;
};

TEST_F(WhiteBoardHubTest, APresentersStrokeAndClearReachEveryOtherClientOnItsBoardOnly)
{
    enterWithBoards(QStringLiteral("teacher"));
    auto alice = joinedPeer(kHubRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    auto carol = joinedPeer(kHubRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    QStringList aliceCalls, carolCalls, carolBoard2;
    openBoard(*alice, QStringLiteral("0"), &aliceCalls);
    openBoard(*carol, QStringLiteral("0"), &carolCalls);
    openBoard(*carol, QStringLiteral("2"), &carolBoard2);

    model->setWbSelectTool(QStringLiteral("wbPen"));
    UIWhiteBoard &board = *boards[0];
    ASSERT_TRUE(board.takesInput());
    board.onMouseDown(QPointF(10, 10));
    board.onMouseMove(QPointF(40, 40));
    board.onMouseUp(QPointF(60, 20));
    EXPECT_EQ(strokesOn(board), 1);
    const QStringList expected{"onDrawDown:1", "onDrawMove:1", "onDrawUp:1"};
    ASSERT_TRUE(pump([&] { return aliceCalls == expected && carolCalls == expected; })) << qPrintable(aliceCalls.join(' '));
    EXPECT_EQ(strokesOn(board), 1) << "the echo is not drawn again";

    board.sendClear();
    ASSERT_TRUE(pump([&] { return aliceCalls.size() == 4; }));
    EXPECT_EQ(aliceCalls.last(), QStringLiteral("onClear:1"));
    EXPECT_EQ(strokesOn(board), 0);
    EXPECT_TRUE(carolBoard2.isEmpty()) << "board 2 never hears board 0";
    EXPECT_EQ(strokesOn(*boards[1]), 0);
}

TEST_F(WhiteBoardHubTest, StrokesPagesAndClearsFromThePresenterAppearHereAndNobodyElsesDo)
{
    auto teacher = joinedPeer(kHubRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto *teacherBoard = openBoard(*teacher, QStringLiteral("0"));
    // Written before this client joins: the late joiner sees it.
    teacherBoard->setProperty(QStringLiteral("shareFileData_0"), pageRecord(3));
    sendStroke(teacherBoard, "1", "isServer");

    enterWithBoards(QStringLiteral("alice"));
    ASSERT_TRUE(pump([&] { return listedIds().contains(QStringLiteral("1")); }));
    UIWhiteBoard &board = *boards[0];
    ASSERT_TRUE(pump([&] { return !board.fileData().isNullish(); }));
    EXPECT_EQ(board.fileData().get(QStringLiteral("currentCount")).toInt(), 3);
    EXPECT_EQ(strokesOn(board), 0) << "earlier strokes are not kept";
    EXPECT_TRUE(board.backgroundUrl().endsWith(QStringLiteral("plan_3.png")));

    auto bob = joinedPeer(kHubRoom, QStringLiteral("bob"), QStringLiteral("bob-pass"));
    auto *bobBoard = openBoard(*bob, QStringLiteral("0"));
    ASSERT_TRUE(pump([&] { return listedIds().contains(QStringLiteral("12")); }));
    sendStroke(bobBoard, "12", "isUser");          // neither presenter nor speaker
    bobBoard->send(QStringLiteral("onClear"), Value("12"));
    sendStroke(teacherBoard, "1", "isServer");
    ASSERT_TRUE(pump([&] { return strokesOn(board) == 1; }));
    EXPECT_EQ(strokesOn(*boards[1]), 0) << "board 2 never sees board 0's strokes";

    teacherBoard->setProperty(QStringLiteral("shareFileData_0"), pageRecord(4));
    ASSERT_TRUE(pump([&] { return board.fileData().get(QStringLiteral("currentCount")).toInt() == 4; }));
    EXPECT_EQ(strokesOn(board), 0) << "a new page clears the board";
    sendStroke(teacherBoard, "1", "isServer");
    ASSERT_TRUE(pump([&] { return strokesOn(board) == 1; }));
    teacherBoard->send(QStringLiteral("onClear"), Value("1"));
    ASSERT_TRUE(pump([&] { return strokesOn(board) == 0; }));
    EXPECT_TRUE(boards[1]->fileData().isNullish());

    // A movie in the slot, as a client that puts movies on its board writes it, leaves this
    // board on its page with its drawing: no loading failure.
    Value movie = pageRecord(1);
    const QString clip = QStringLiteral("http://%1/fserver/uploads/clip.mp4").arg(QUrl(model->httpUrl()).host());
    movie.set(QStringLiteral("fileType"), QStringLiteral("mp4"));
    movie.set(QStringLiteral("filePath"), clip);
    movie.set(QStringLiteral("url"), clip);
    sendStroke(teacherBoard, "1", "isServer");
    ASSERT_TRUE(pump([&] { return strokesOn(board) == 1; }));
    teacherBoard->setProperty(QStringLiteral("shareFileData_0"), movie);
    sendStroke(teacherBoard, "1", "isServer");
    ASSERT_TRUE(pump([&] { return strokesOn(board) == 2; }));
    EXPECT_EQ(board.fileData().get(QStringLiteral("currentCount")).toInt(), 4);
}

TEST_F(WhiteBoardHubTest, TheOthersCopyOfAFreeHandStrokeEndsWhereTheStrokeEnds)
{
    enterWithBoards(QStringLiteral("teacher"));
    auto alice = joinedPeer(kHubRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    auto *aliceBoard = openBoard(*alice, QStringLiteral("0"));
    QList<QPointF> moves;
    bool released = false;
    QObject::connect(aliceBoard, &platform::net::SharedObject::messageReceived, &context,
                     [&](const QString &handler, const QList<Value> &arguments) {
                         if (handler == QLatin1String("onDrawMove"))
                             moves << QPointF(arguments.value(3).toNumber(), arguments.value(4).toNumber());
                         released = released || handler == QLatin1String("onDrawUp");
                     });

    model->setWbSelectTool(QStringLiteral("wbPen"));
    UIWhiteBoard &board = *boards[0];
    board.onMouseDown(QPointF(10, 10));
    board.onMouseMove(QPointF(40, 40));
    // Faster than the moves sent per second: held back, and the last of them goes at the release.
    clock.advance(5);
    board.onMouseMove(QPointF(50, 45));
    clock.advance(5);
    board.onMouseMove(QPointF(60, 50));
    board.onMouseUp(QPointF(60, 50));
    ASSERT_TRUE(pump([&] { return released; }));
    EXPECT_EQ(moves, (QList<QPointF>{{40, 40}, {60, 50}}));
}

TEST_F(WhiteBoardHubTest, CallsThatDoNotNameTheirSenderTruthfullyChangeNothing)
{
    enterWithBoards(QStringLiteral("teacher"));
    UIWhiteBoard &board = *boards[0];
    QStringList heard;
    QObject::connect(board.soWhiteBoard(), &platform::net::SharedObject::messageReceived, &context,
                     [&](const QString &handler, const QList<Value> &arguments) {
                         const Value id = arguments.value(handler == QLatin1String("onClear") ? 0 : 1);
                         heard << handler + QLatin1Char(':') + (id.isString() ? id.toString() : QStringLiteral("?"));
                     });
    model->setWbSelectTool(QStringLiteral("wbPen"));
    board.onMouseDown(QPointF(10, 10));
    board.onMouseMove(QPointF(40, 40));
    board.onMouseUp(QPointF(60, 20));
    ASSERT_TRUE(pump([&] { return heard.contains(QStringLiteral("onDrawUp:1")); })) << "the own stroke's echo";
    heard.clear();
    ASSERT_EQ(strokesOn(board), 1);
    // The eraser is this user's own tool now: taken as local input, a press and a release
    // around the page would erase it.
    model->setWbSelectTool(QStringLiteral("wbEraser"));

    // Bob names the presenter as the sender: the server relays none of it; his own name passes.
    auto bob = joinedPeer(kHubRoom, QStringLiteral("bob"), QStringLiteral("bob-pass"));
    auto *bobBoard = openBoard(*bob, QStringLiteral("0"));
    sendStroke(bobBoard, "1", "isServer");
    bobBoard->send(QStringLiteral("onClear"), Value("1"));
    sendStroke(bobBoard, "12", "isUser");
    ASSERT_TRUE(pump([&] { return heard.contains(QStringLiteral("onDrawUp:12")); }));
    EXPECT_EQ(heard, (QStringList{"onDrawDown:12", "onDrawMove:12", "onDrawUp:12"}));
    EXPECT_EQ(strokesOn(board), 1);

    // Calls with an empty sender or one that is no text, as a relay that checks nothing delivers
    // them: not this user's own input.
    auto *host = server.rooms()->sharedObjects(kHubRoom);
    const QString object = QStringLiteral("soWhiteBoard_0");
    for (const Value &id : {Value(QString()), Value(1.0)}) {
        host->broadcast(object, QStringLiteral("onDrawDown"),
                        {Value("wbEraser"), id, Value("isServer"), Value(0.0), Value(0.0)});
        host->broadcast(object, QStringLiteral("onDrawUp"), {Value("wbEraser"), id, Value("isServer"), Value(600.0),
                                                             Value(400.0), Value(1.0), Value(1.0), Value(0.0), Value(0.0)});
    }
    ASSERT_TRUE(pump([&] { return heard.size() == 7; }));
    EXPECT_EQ(strokesOn(board), 1) << "the stroke is still there";
}

TEST_F(WhiteBoardHubTest, ABoardMadeBeforeTheChatConnectionOpensWhenItComesUp)
{
    BaseModelLocator::getWBLSO();
    boards.push_back(std::make_unique<UIWhiteBoard>(QStringLiteral("0")));
    QCoreApplication::processEvents();
    ASSERT_TRUE(boards[0]->created());
    EXPECT_FALSE(boards[0]->soWhiteBoard()) << "no connection yet";
    ASSERT_TRUE(enter(kHubRoom, QStringLiteral("alice"), QStringLiteral("alice-pass")));
    ASSERT_TRUE(pump([&] { return inRoom() && boardsConnected(); }));
    EXPECT_EQ(server.rooms()->sharedObjects(kHubRoom)->memberCount(QStringLiteral("soWhiteBoard_0")), 1);

    // Dropped with its board: the server counts one member less.
    auto teacher = joinedPeer(kHubRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    openBoard(*teacher, QStringLiteral("0"));
    ASSERT_EQ(server.rooms()->sharedObjects(kHubRoom)->memberCount(QStringLiteral("soWhiteBoard_0")), 2);
    boards.clear();
    EXPECT_TRUE(pump([&] { return server.rooms()->sharedObjects(kHubRoom)->memberCount(QStringLiteral("soWhiteBoard_0")) == 1; }));
}

TEST_F(WhiteBoardHubTest, AfterAReconnectionTheBoardsOpenAgainAndFollowThePresenter)
{
    enterWithBoards(QStringLiteral("alice"));
    ASSERT_NO_FATAL_FAILURE(restartMediaAndReturn());

    auto teacher = joinedPeer(kHubRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    ASSERT_NO_FATAL_FAILURE(presenterDrawsOverPage(*teacher));
}

// The server keeps a board's drawing: a board that comes back with the page it shows keeps its
// strokes (none twice), a board made anew gets them with the page, and a page written since
// clears them.
TEST_F(WhiteBoardHubTest, AReturnKeepsTheDrawingOfThePageShownAndANewBoardGetsIt)
{
    enterWithBoards(QStringLiteral("alice"));
    auto teacher = joinedPeer(kHubRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    ASSERT_NO_FATAL_FAILURE(presenterDrawsOverPage(*teacher));
    UIWhiteBoard &board = *boards[0];

    // The media side restarts; the client comes back and opens its boards again.
    ASSERT_NO_FATAL_FAILURE(restartMediaAndReturn());
    teacher = joinedPeer(kHubRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    ASSERT_TRUE(pump([&] { return listedIds().contains(QStringLiteral("1")); }));
    EXPECT_EQ(strokesOn(board), 1);
    EXPECT_EQ(board.fileData().get(QStringLiteral("currentCount")).toInt(), 2);

    // A board of the same whiteboard made now gets the page and the stroke.
    auto anew = std::make_unique<UIWhiteBoard>(QStringLiteral("0"));
    anew->resize(640, 480);
    ASSERT_TRUE(pump([&] { return anew->soWhiteBoard() && anew->soWhiteBoard()->isConnected(); }));
    EXPECT_TRUE(pump([&] { return strokesOn(*anew) == 1; }));
    EXPECT_EQ(anew->fileData().get(QStringLiteral("currentCount")).toInt(), 2);

    // The same page written again is a page opened: every board clears.
    auto *teacherBoard = openBoard(*teacher, QStringLiteral("0"));
    teacherBoard->setProperty(QStringLiteral("shareFileData_0"), pageRecord(3));
    teacherBoard->setProperty(QStringLiteral("shareFileData_0"), pageRecord(2));
    EXPECT_TRUE(pump([&] { return strokesOn(board) == 0 && strokesOn(*anew) == 0; }));
}

} // namespace

namespace {

TEST_F(WhiteBoardHubTest, ABoardMadeLaterDrawsWhatTheDrawersDrewAlsoAfterTheyLeftAndNothingElse)
{
    enterWithBoards(QStringLiteral("alice"));
    auto teacher = joinedPeer(kHubRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto carol = joinedPeer(kHubRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    ASSERT_TRUE(pump([&] { return listedIds().contains(QStringLiteral("1")) && listedIds().contains(QStringLiteral("13")); }));
    UIWhiteBoard &board = *boards[0];
    sendStroke(openBoard(*teacher, QStringLiteral("0")), "1", "isServer");
    ASSERT_TRUE(pump([&] { return strokesOn(board) == 1; }));
    // Carol has not the floor: her stroke is relayed (under her own name) but drawn nowhere, and
    // the server does not keep it for later.
    QStringList carolHeard;
    sendStroke(openBoard(*carol, QStringLiteral("0"), &carolHeard), "13", "isUser");
    ASSERT_TRUE(pump([&] { return carolHeard.contains(QStringLiteral("onDrawUp:13")); })) << "her stroke's echo";
    EXPECT_EQ(strokesOn(board), 1);

    // The presenter leaves; a board of the same whiteboard made now (the room view built anew
    // after a return) still draws his stroke, and not Carol's.
    teacher.reset();
    ASSERT_TRUE(pump([&] { return !listedIds().contains(QStringLiteral("1")); }));
    auto anew = std::make_unique<UIWhiteBoard>(QStringLiteral("0"));
    anew->resize(640, 480);
    ASSERT_TRUE(pump([&] { return anew->soWhiteBoard() && anew->soWhiteBoard()->isConnected(); }));
    // The drawing comes whole with the object's contents.
    EXPECT_TRUE(pump([&] { return strokesOn(*anew) > 0; }));
    EXPECT_EQ(strokesOn(*anew), 1);
}

} // namespace
