/*
 * Checks the waiting window with its rotating tips and the speed test that compares media lines.
 * Both depend on timers, so a fake clock is installed and moved by hand, and seconds pass without
 * real waiting. The speed test also needs real network traffic from a small local HTTP server;
 * there the event loop runs in real time while the fake clock stands still. Texts come back as
 * bracketed keys, which makes them independent of the language.
 */
#include "model/SpeedTestUtil.h"
#include "common/UITips.h"
#include "common/UIText.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/FakeClock.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

using platform::device::ClockScope;
using platform::device::FakeClock;

// Shows the key and its arguments instead of a translation, for example "[key:10,0]". The lookup
// is process-wide, so each user has to reset it afterwards.
void useKeyLookup()
{
    UIText::setLookup([](const QString &key, const QStringList &args) {
        return args.isEmpty() ? "[" + key + "]" : "[" + key + ":" + args.join(",") + "]";
    });
}

class TipsTest : public ::testing::Test
{
protected:
    void SetUp() override { useKeyLookup(); }
    // Closes the window while the fake clock is still installed; the clock and its scope are
    // members and go only after this method.
    void TearDown() override
    {
        UITips::close();
        UIText::setLookup({});
        QvliveModelLocator::destroyInstanceForTesting();
    }
    // Declared before the scope that holds its address, so it is built first and destroyed last.
    FakeClock clock;
    ClockScope scope{&clock};
};

TEST_F(TipsTest, RotatesTipsThenShowsThePortNoticeOnTheFifthTick)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    // With a single tip the rotation can show nothing else, however the next one is chosen.
    model->setTipsList({"only tip"});
    model->setCheckPortFlag(true);
    UITips *win = UITips::show("Connecting", true);
    ASSERT_TRUE(win);
    EXPECT_TRUE(win->isHidden());
    EXPECT_EQ(win->tipsSubject()->text(), "Connecting");
    clock.advance(4000);
    EXPECT_EQ(win->tipsMsg()->text(), "only tip");
    EXPECT_EQ(UITips::show("Again", true), win);          // no new window, subject replaced
    EXPECT_EQ(win->tipsSubject()->text(), "Again");
    // With the first 4 seconds this makes 16 seconds or four ticks. The counter grows by 4 a tick,
    // so it reads 16.
    clock.advance(12000);
    EXPECT_EQ(win->checkPortNum(), 16);
    // The fifth tick, at 20 seconds, shows the notice and ends the rotation; the 8 seconds after
    // it would otherwise bring two more tips.
    clock.advance(4000);
    EXPECT_EQ(win->tipsMsg()->text(), "[Public_CheckVideoPort]");
    EXPECT_FALSE(win->rotating());
    clock.advance(8000);
    EXPECT_EQ(win->tipsMsg()->text(), "[Public_CheckVideoPort]");
}

TEST_F(TipsTest, ClearedPortFlagKeepsTheCountAndCloseStartsAfresh)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    model->setTipsList({"a"});
    model->setCheckPortFlag(true);
    UITips *win = UITips::show("s", true);
    clock.advance(8000);
    model->setCheckPortFlag(false);
    // Ten more ticks pass with the flag off. The count stays at 8 and the tips go on rotating.
    clock.advance(40000);
    EXPECT_EQ(win->checkPortNum(), 8);
    EXPECT_TRUE(win->rotating());
    UITips::sm("subject", "message");
    EXPECT_EQ(win->tipsMsg()->text(), "message");
    UITips::close();
    EXPECT_EQ(UITips::win(), nullptr);
    UITips::sm("x", "y");                                  // no window: nothing happens
    UITips::subject("x");
    UITips *fresh = UITips::show("s", false);
    // The 8 counted by the closed window must not carry over to a new one.
    EXPECT_EQ(fresh->checkPortNum(), 0);
    EXPECT_EQ(fresh->tipsMsg()->text(), "");
    EXPECT_FALSE(fresh->rotating());
}

TEST(SpeedTestUtil, FiguresAndAddresses)
{
    // The figures work out as bytes / 1024 / 10 without the fraction: 102400 gives 10, and 1048576
    // gives 102 from 102.4. In megabits, 1048576 bytes make 8 / 10 = 0.8, while 102400 bytes would
    // be about 0.08 and read as 0.
    EXPECT_EQ(SpeedTestUtil::kilobytes(102400), 10);
    EXPECT_DOUBLE_EQ(SpeedTestUtil::megabits(102400), 0);
    EXPECT_EQ(SpeedTestUtil::kilobytes(1048576), 102);
    EXPECT_DOUBLE_EQ(SpeedTestUtil::megabits(1048576), 0.8);
    const struct { const char *rtmp; const char *host; } cases[] = {
        {"rtmp://media.example:1935/qvlive", "media.example"},
        {"rtmp://media.example/qvlive/room", "media.example"},   // no port: still that host
        {"rtmpt://10.0.0.5:80/app", "10.0.0.5"},
        {"not an address", ""},
    };
    for (const auto &c : cases) {
        const QUrl url = SpeedTestUtil::testUrl(c.rtmp);
        EXPECT_EQ(url.host(), QString(c.host)) << c.rtmp;
        // An address without a host gives no port or path to compare. For the others the port is
        // 5080, whatever port the media address names.
        if (url.isValid()) {
            EXPECT_EQ(url.port(), 5080);
            EXPECT_EQ(url.path(), "/speedTest.jpg");
            EXPECT_TRUE(QUrlQuery(url).hasQueryItem("rnd"));
        }
    }
}

// Serves one picture of `size` bytes to every request.
class PictureServer : public QTcpServer
{
public:
    explicit PictureServer(int size) : m_size(size)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: "
                                  + QByteArray::number(m_size) + "\r\nConnection: close\r\n\r\n");
                    socket->write(QByteArray(m_size, 'x'));
                    // Closes only after the written bytes have been sent, so the picture is not
                    // cut short.
                    socket->disconnectFromHost();
                });
            }
        });
        // Without a port number the system picks a free one; the test reads it from serverPort().
        listen(QHostAddress::LocalHost);
    }

private:
    int m_size;
};

TEST(SpeedTestUtil, MeasuresEachLineAndMarksTheFastest)
{
    useKeyLookup();
    FakeClock clock;
    ClockScope scope(&clock);
    PictureServer server(102400);
    ASSERT_TRUE(server.isListening());
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    platform::Value early = platform::Value::object();
    early.set("rtmp", "rtmp://127.0.0.1:1935/qvlive");
    early.set("bytesLoaded", 0);
    platform::Value served = platform::Value::object();
    served.set("rtmp", "rtmp://localhost/qvlive");
    served.set("bytesLoaded", 0);
    model->lineList()->setItems({early, served});
    model->setSpeedTestTip("testing");

    SpeedTestUtil tester;
    // Replaces the usual port 5080 by the one the local server was given.
    tester.setPort(server.serverPort());
    QSignalSpy finished(&tester, &SpeedTestUtil::finished);
    tester.speedTest(0);
    // Moving the fake clock does not run the event loop, so the first line ends with 0 bytes
    // loaded.
    clock.advance(3000);                   // the first line's 3 s pass before any reply is read
    EXPECT_EQ(tester.num(), 1);
    QSignalSpy received(&tester, &SpeedTestUtil::bytesReceived);
    // Waits in real time until the second line's whole picture has arrived. A wait that times out
    // fails the test instead of looping forever.
    while (received.isEmpty() || received.last().at(0).toLongLong() < 102400)
        ASSERT_TRUE(received.wait(5000));
    clock.advance(3000);
    ASSERT_EQ(finished.size(), 1);
    const platform::Value first = model->lineList()->at(0);
    const platform::Value second = model->lineList()->at(1);
    // 102400 bytes give the arguments 10 and 0, as in the figures test above.
    EXPECT_EQ(second["speed"].stringOr(), "[UIManageRoomWin_Network:10,0]");
    EXPECT_DOUBLE_EQ(second["bytesLoaded"].numberOr(0), 102400);
    EXPECT_EQ(second["flag"].toInt(), 1);
    EXPECT_EQ(first["flag"].toInt(), 0);
    EXPECT_EQ(model->speedTestTip(), "");
    UIText::setLookup({});
    QvliveModelLocator::destroyInstanceForTesting();
}

TEST(SpeedTestUtil, EmptyLineListEndsAtOnce)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    model->setSpeedTestTip("testing");
    SpeedTestUtil tester;
    // With no line to measure, the tip is cleared inside the call itself; no clock or event loop
    // is needed.
    tester.speedTest(0);
    EXPECT_EQ(model->speedTestTip(), "");
    QvliveModelLocator::destroyInstanceForTesting();
}

} // namespace
