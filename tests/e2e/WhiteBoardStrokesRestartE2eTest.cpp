// The drawing on a whiteboard outlives the development server: the presenter draws a stroke
// over the page with his pointer, the server is killed (SIGKILL) and started again on the same
// ports, and when the clients are back both boards still show the stroke over the page; a
// participant who arrives after that sees it too.
#include "ProcessHarness.h"
#include "KeptRoomState.h"
#include "SharedFileSteps.h"

#include "support/Pictures.h"

#include <QElapsedTimer>

namespace {

// The clients notice the dead server at once and retry the chat connection on their tick (a quick
// one here: 12 s on their own).
constexpr int kBackInRoomMs = 30000;
// How many dark pixels a stroke of the default pen makes at the least.
constexpr int kStrokeInk = 80;

bool inRoom(const QJsonObject &state)
{
    return state.value(QStringLiteral("inRoom")).toBool();
}

// The dark pixels of a picture: the default pen draws black, the page is red on white.
int inkOf(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int ink = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ink += qRed(line[x]) < 70 && qGreen(line[x]) < 70 && qBlue(line[x]) < 70;
    }
    return ink;
}

QImage boardOf(ClientProcess &process)
{
    return process.grab(QStringLiteral("UIWhiteBoard"));
}

// Whether the client's board shows the red page with at least `ink` dark pixels over it.
bool showsStroke(ClientProcess &process, int ink, int timeoutMs)
{
    return testsupport::waitUntil([&] {
        const QImage board = boardOf(process);
        return covers(board, kRed) && inkOf(board) >= ink;
    }, timeoutMs);
}

} // namespace

class WhiteBoardStrokesRestartE2eTest : public ProcessHarness
{
protected:
    // The strokes that come back are the subject, not how soon the clients do.
    WhiteBoardStrokesRestartE2eTest() { reconnectDivisor = kQuickReconnection; }

    // Waits until what the server has written of its rooms holds whiteboard 0's drawing in room
    // 1001 up to the release of its last stroke: a call still on its way from the client when
    // the kill comes is lost with the server.
    bool waitUntilStrokeKept()
    {
        return testsupport::waitUntil([&] {
            const platform::Value boards = keptRoomState(server()).get(QStringLiteral("directory")).get(QStringLiteral("rooms"))
                                               .get(QStringLiteral("1001")).get(QStringLiteral("boards")).get(QStringLiteral("boards"));
            const QList<platform::Value> calls = boards.at(0).get(QStringLiteral("strokes")).get(QStringLiteral("calls")).items();
            return calls.size() >= 3 && calls.last().get(QStringLiteral("handler")).stringOr() == QLatin1String("onDrawUp");
        }, 10000);
    }
    // How often the server's log says the account opened whiteboard 0.
    int boardOpenings(const QString &account)
    {
        return int(server().log().count((account + QStringLiteral(" opened soWhiteBoard_0")).toUtf8()));
    }
};

TEST_F(WhiteBoardStrokesRestartE2eTest, TheStrokeIsOnEveryBoardAfterTheServerIsKilledAndStartedAgain)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    const QList<ClientProcess *> both{&teacher, &alice};
    ASSERT_TRUE(eachListsExactly(both, {QStringLiteral("teacher"), QStringLiteral("alice")}));

    // The presenter's picture becomes the page, and he draws a stroke over it with the pen.
    ASSERT_TRUE(openPictureAsPage(teacher, QStringLiteral("lesson.png"))) << server().log().constData();
    for (ClientProcess *each : both)
        ASSERT_TRUE(showsStroke(*each, 0, 30000)) << server().log().constData();
    const int pageInk = std::max(inkOf(boardOf(teacher)), inkOf(boardOf(alice)));
    ASSERT_TRUE(teacher.clickOnceReachable(QStringLiteral("UITabNavigator"), 0, QStringLiteral("wbPenBox")));
    ASSERT_TRUE(teacher.drag(QStringLiteral("WhiteBoardView"), 0, QString(), 160, 60, 20));
    for (ClientProcess *each : both)
        ASSERT_TRUE(showsStroke(*each, pageInk + kStrokeInk, 10000))
            << qPrintable(each->state().value(QStringLiteral("account")).toString()) << " ink " << inkOf(boardOf(*each));
    const int drawnInk = inkOf(boardOf(alice));
    ASSERT_TRUE(waitUntilStrokeKept());
    const int teacherOpenings = boardOpenings(QStringLiteral("teacher"));
    const int aliceOpenings = boardOpenings(QStringLiteral("alice"));

    const quint16 httpPort = server().httpPort();
    server().kill();
    for (ClientProcess *each : both)
        ASSERT_TRUE(each->waitFor([](const QJsonObject &state) { return !inRoom(state); }));
    QElapsedTimer sinceRestart;
    sinceRestart.start();
    ASSERT_TRUE(startServer()) << server().log().constData();
    ASSERT_EQ(server().httpPort(), httpPort);

    // Both come back and open the board again, which keeps the stroke over the page.
    for (ClientProcess *each : both)
        ASSERT_TRUE(each->waitFor([](const QJsonObject &state) {
            return inRoom(state) && listsExactly(state, {QStringLiteral("teacher"), QStringLiteral("alice")});
        }, kBackInRoomMs)) << server().log().constData();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return boardOpenings(QStringLiteral("teacher")) > teacherOpenings && boardOpenings(QStringLiteral("alice")) > aliceOpenings;
    }, 10000)) << server().log().constData();

    // A participant who comes in now finds the page and the stroke, as the others show them.
    ClientProcess &carol = startClient(QStringLiteral("carol"));
    ASSERT_TRUE(carol.waitInRoom()) << carol.output().constData();
    EXPECT_TRUE(showsStroke(carol, pageInk + kStrokeInk, 30000)) << "ink " << inkOf(boardOf(carol));
    for (ClientProcess *each : {&teacher, &alice}) {
        const QImage board = boardOf(*each);
        EXPECT_TRUE(covers(board, kRed)) << qPrintable(each->state().value(QStringLiteral("account")).toString());
        EXPECT_GE(inkOf(board), pageInk + kStrokeInk)
            << qPrintable(each->state().value(QStringLiteral("account")).toString()) << "'s stroke was wiped";
    }
    // The late arrival's board draws the stroke as Alice's does.
    EXPECT_NEAR(inkOf(boardOf(carol)), drawnInk, drawnInk / 5);
    alice.grab().save(testsupport::picturesDir() + QStringLiteral("/WhiteBoardStrokesRestart-alice.png"));
    carol.grab().save(testsupport::picturesDir() + QStringLiteral("/WhiteBoardStrokesRestart-carol.png"));
}
