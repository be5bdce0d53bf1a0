// Dissolving the room from the room settings: when the message is asked for and when a
// dissolution is lifted at once, what confirming sends, and the window's place and look.

#include "PollingFixture.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "support/WaitUntil.h"

#include "LoopbackHttpServer.h"
#include "app/AppModelServices.h"
#include "common/UIButton.h"
#include "event/DissolveEvent.h"
#include "model/ModelNeighbours.h"
#include "view/manageroom/UIManageRoomWin.h"
#include "view/setting/UIDissolveWin.h"

#include <QTest>
#include <QTextEdit>
#include <QUrlQuery>

#include <limits>


namespace {

// Runs the dissolve window against a real HTTP round trip. Confirming posts to the loopback
// server, its Success answer comes back through the services, and the resulting event lands in the
// captured list. Tests therefore wait on the size of that list before they read what the server
// received.
class DissolveWinTest : public PopUpWindowTest
{
protected:
    void SetUp() override
    {
        PopUpWindowTest::SetUp();
        services.install();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // listening server.
        ASSERT_TRUE(web.listen());
        web.respond("/app", 200, "<root><result>Success</result><resultInfo></resultInfo></root>");
        model->setHttpUrl(QString::fromLatin1(web.url("/app")));
        model->setActionName(QStringLiteral("action"));
        model->setUiRoom(&roomView);
        dissolved = capture(DissolveEvent::DISSOLVE_EVENT);
    }
    void TearDown() override
    {
        // The windows outlive a test unless deleted here, and they go before the base fixture
        // takes down what they stand on. Deleting a null pointer does nothing.
        delete UIDissolveWin::win();
        delete UIManageRoomWin::win();
        ModelNeighbours::reset();
        PopUpWindowTest::TearDown();
    }
    // Reads the form field msg from the body of the request at that index, counted from 0. The
    // request must already have arrived, as at() does not accept an index past the end. QUrlQuery
    // leaves a plus sign as it is, so spaces have to come percent-encoded.
    QString sentMsg(int index) const
    {
        return QUrlQuery(QString::fromUtf8(web.requests().at(index).body)).queryItemValue(QStringLiteral("msg"));
    }
    AppModelServices services;
    LoopbackHttpServer web;
    QWidget roomView;
    std::shared_ptr<QList<platform::events::EventPtr>> dissolved;
};

} // namespace

TEST_F(DissolveWinTest, TheRoomSettingsDissolveBoxOpensItWhileTheRoomStands)
{
    UIManageRoomWin *settings = UIManageRoomWin::show();
    // NaN equals no number, not even itself, so this round fails if the window opens only on an
    // exact 0.
    for (double lock : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
        // Closed before each round, or the window left from the first would satisfy the check in
        // the second.
        UIDissolveWin::close();
        room->setLock(lock);
        settings->setDissolve();
        EXPECT_TRUE(UIDissolveWin::isShown()) << lock;
    }
    EXPECT_TRUE(web.requests().isEmpty());
}

TEST_F(DissolveWinTest, ConfirmingSendsTheTypedMessageAsAPostAndHides)
{
    UIDissolveWin *window = UIDissolveWin::show();
    QTest::keyClicks(window->msg(), QStringLiteral("Class is over"));
    QTest::mouseClick(window->confirmButton(), Qt::LeftButton);
    // Checked before any waiting: the window hides on the click, not on the server's answer.
    EXPECT_FALSE(UIDissolveWin::isShown());
    // The assertion also guards the first() calls below, which need a non-empty list.
    ASSERT_TRUE(testsupport::waitUntil([&] { return dissolved->size() == 1; }));
    EXPECT_EQ(web.requests().first().method, QByteArray("POST"));
    EXPECT_EQ(sentMsg(0), QStringLiteral("Class is over"));
    EXPECT_EQ(std::static_pointer_cast<DissolveEvent>(dissolved->first())->lock, 1);

    // Opened again: the same window, emptied. An empty message goes as it is.
    EXPECT_EQ(UIDissolveWin::show(), window);
    EXPECT_TRUE(window->msg()->toPlainText().isEmpty());
    window->ok();
    ASSERT_TRUE(testsupport::waitUntil([&] { return dissolved->size() == 2; }));
    // A null QString equals an empty one, so this holds for an empty msg and for an absent one
    // alike.
    EXPECT_EQ(sentMsg(1), QString());
}

TEST_F(DissolveWinTest, WithoutTheRoomViewConfirmingDoesNothing)
{
    model->setUiRoom(nullptr);
    UIDissolveWin *window = UIDissolveWin::show();
    window->msg()->setPlainText(QStringLiteral("bye"));
    window->ok();
    // The window stays open and keeps the typed text, so nothing the user wrote is lost.
    EXPECT_TRUE(UIDissolveWin::isShown());
    EXPECT_EQ(window->msg()->toPlainText(), QStringLiteral("bye"));
    EXPECT_TRUE(web.requests().isEmpty());
}

TEST_F(DissolveWinTest, CentredOnceThenShownWhereItWasLeft)
{
    UIDissolveWin *window = UIDissolveWin::show();
    EXPECT_EQ(window->pos(), ToolWindow::placement(stage->size(), {}, window->size(), ToolWindow::Top::Centred));
    // Works the place out independently of placement(). The division drops the half: a width of
    // 400 would give 625 / 2 = 312.
    EXPECT_EQ(window->x(), (1025 - window->width()) / 2);
    window->move(12, 34);
    QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(UIDissolveWin::isShown());
    UIDissolveWin::show();
    EXPECT_EQ(window->pos(), QPoint(12, 34));
}

TEST_F(DissolveWinTest, Pictures)
{
    for (const char *role : {"isServer", "isAdmin"}) {
        self->setUserType(QString::fromLatin1(role));
        for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
            ASSERT_TRUE(testsupport::useShippedLanguage(language));
            UIDissolveWin *window = UIDissolveWin::show();
            // Set after show(), which empties the box when the window is opened again.
            window->msg()->setPlainText(language == QLatin1String("en_US") ? QStringLiteral("Class is over, see you tomorrow.")
                                                                            : QString::fromUtf8("下课了，明天见。"));
            const QString who = QLatin1String(role) == QLatin1String("isServer") ? QStringLiteral("presenter") : QStringLiteral("admin");
            // The role and language keep the four files apart, for example
            // dissolve_win_admin_zh_CN.
            testsupport::savePicture(window, QStringLiteral("dissolve_win_%1_%2").arg(who, language));
        }
    }
}

// The body lies on the windows' pale frame, two pixels under the title bar.
TEST_F(DissolveWinTest, TheBodyLiesOnThePaleFrameRightUnderTheTitle)
{
    UIDissolveWin *window = UIDissolveWin::show();
    testsupport::settleLayouts();
    const QImage picture = window->grab().toImage();
    const QWidget *head = window->headBox();
    const int titleBottom = head->mapTo(window, QPoint(0, head->height() - 1)).y();
    const int messageTop = window->msgLabel()->parentWidget()->mapTo(window, QPoint(0, 0)).y();
    // Both values are pixel rows, so the 1 leaves only the rows between them: a title ending at
    // row 29 and a body starting at row 42 give 42 - 29 - 1 = 12.
    EXPECT_EQ(messageTop - titleBottom - 1, 2 + 10);     // the gap, then the body's top padding
    // The box's label lies right above it and names it.
    const QRect label(window->msgLabel()->mapTo(window, QPoint(0, 0)), window->msgLabel()->size());
    const QRect box(window->msg()->mapTo(window, QPoint(0, 0)), window->msg()->size());
    EXPECT_LE(label.bottom(), box.top());
    EXPECT_EQ(label.left(), box.left());
    EXPECT_EQ(window->msgLabel()->buddy(), window->msg());
    // Samples both rows of the gap and one beside the body, at column 3 near the left edge. QColor
    // ignores the alpha of a pixel value, so only the colour counts.
    for (const int y : {titleBottom + 1, titleBottom + 2, messageTop + 50})
        EXPECT_EQ(QColor(picture.pixel(3, y)), QColor(0xE9F8FF)) << y;
}
