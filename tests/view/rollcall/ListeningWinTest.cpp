// The listener's countdown: once a second, restarted by every opening, and the way out of the
// room when it runs out (or is closed) while the room still limits listening.

#include "votes/ToolWindowFixture.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"

#include "framework/RootViewStack.h"
#include "vo/Room.h"

#include <QLabel>

#include <limits>

namespace {

class ListeningWinTest : public ToolWindowTest
{
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        loadTexts(QStringLiteral("<node key=\"UIListeningWin_Tip\" value=\"left {0}\"/>"
                                 "<node key=\"UIListeningWin_Exit\" value=\"time is up\"/>"));
        room = std::make_shared<Room>();
        room->setListenFlag(1);
        model->setCurrentRoom(room);
    }
    bool takenOut() const { return !model->reconnectFlag() && model->red5ConnectError() == QLatin1String("time is up"); }
    std::shared_ptr<Room> room;
};

} // namespace

TEST_F(ListeningWinTest, CountsDownOnceASecondAndTakesTheListenerOutAtZero)
{
    struct Case { int time; int ticks; };
    // The lowest int is what a listening time of 2^31 seconds wraps to on its way from the room.
    for (const Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}, Case{-5, 1}, Case{std::numeric_limits<int>::min(), 1}}) {
        SCOPED_TRACE(c.time);
        model->setReconnectFlag(true);
        model->setRed5ConnectError(QString());
        UIListeningWin *window = UIListeningWin::show(c.time);
        EXPECT_EQ(window->tipText()->text(), QStringLiteral("left %1").arg(c.time));
        for (int tick = 1; tick < c.ticks; ++tick) {
            clock.advance(1000);
            EXPECT_EQ(window->listenTime(), c.time - tick);
            EXPECT_EQ(window->tipText()->text(), QStringLiteral("left %1").arg(c.time - tick));
            EXPECT_TRUE(!window->isHidden());
            EXPECT_FALSE(takenOut());
        }
        clock.advance(1000);
        EXPECT_TRUE(window->isHidden());
        EXPECT_FALSE(window->counting());
        EXPECT_TRUE(takenOut());
    }
}

TEST_F(ListeningWinTest, OpeningAgainRestartsTheOneCountdownAtTheFirstPlace)
{
    UIListeningWin *window = UIListeningWin::show(10);
    const QPoint home = window->pos();
    window->move(3, 4);                  // dragged away
    clock.advance(4000);
    EXPECT_EQ(UIListeningWin::show(10), window);
    EXPECT_EQ(window->pos(), home);
    EXPECT_EQ(window->size(), QSize(250, 150));
    clock.advance(9000);
    EXPECT_EQ(window->listenTime(), 1);
    EXPECT_TRUE(!window->isHidden());
    clock.advance(1000);
    EXPECT_TRUE(window->isHidden());
    UIListeningWin::show(5);             // hidden: shown again, counting from the new time
    EXPECT_TRUE(!window->isHidden() && window->counting());
    EXPECT_EQ(window->pos(), home);
}

TEST_F(ListeningWinTest, ClosingTakesTheListenerOutOnlyWhileTheRoomLimitsListening)
{
    UIListeningWin::close(false);         // before any opening: nothing
    EXPECT_FALSE(takenOut());
    UIListeningWin *window = UIListeningWin::show(60);
    UIListeningWin::close(true);          // the limit was lifted: the listener stays
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(window->counting());
    EXPECT_FALSE(takenOut());

    UIListeningWin::show(60);
    room->setListenFlag(0);
    UIListeningWin::close(false);         // no limit any more: the listener stays
    EXPECT_FALSE(takenOut());

    UIListeningWin::show(60);
    room->setListenFlag(1);
    UIListeningWin::close(false);         // the close box while the limit is on
    EXPECT_TRUE(takenOut());
    EXPECT_EQ(RootViewStack::lastRequested(), int(QvliveModelLocator::STATE_VIEW_CONNECTERROR()));
    clock.advance(120'000);
    EXPECT_TRUE(window->isHidden());
}

TEST_F(ListeningWinTest, Pictures)
{
    stage->show();
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        UIListeningWin *window = UIListeningWin::show(1800);
        for (int level = 0; level < 4; ++level)     // each box of the body settles on its own turn
            QCoreApplication::processEvents();
        EXPECT_GE(window->tipText()->parentWidget()->height(),
                  window->tipText()->heightForWidth(window->tipText()->width()));
        // Where the tip wraps, the seconds keep their unit on their line.
        EXPECT_TRUE(window->tipText()->text().contains(QStringLiteral("1800") + QChar(0x00A0))) << language.toStdString();
        testsupport::savePicture(window, QStringLiteral("listening_limit_%1").arg(language));
    }
}
