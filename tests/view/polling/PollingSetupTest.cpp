// The presenter's polling set-up: who is taken into the running polling list and in which order,
// the checks before a start, the events sent, and rows that stay in step with the list.

#include "PollingFixture.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"

#include "common/ElidedLabel.h"
#include "common/UIButton.h"
#include "common/VideoImageButton.h"
#include "event/PollingEvent.h"
#include "model/QvliveListSorts.h"
#include "view/picker/UIPollingItem.h"
#include "view/picker/UIPollingWin.h"
#include "viewkit/UserHead.h"
#include "vo/FieldSource.h"
#include "vo/User.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLayout>
#include <QLineEdit>
#include <QTest>

#include <limits>

namespace {

using platform::Value;

class PollingSetupTest : public PopUpWindowTest
{
protected:
    void SetUp() override
    {
        PopUpWindowTest::SetUp();
        loadTexts(textEntries({"UIPollingWin_SelectOneUser", "UIPollingWin_NotPollingLength", "UIPollingWin_StartPolling",
                               "UIPollingWin_EndPolling", "UIPollingItem_FixedVideo"})
                  + QStringLiteral("<node key=\"UIPollingWin_PollingLengthTooLong\" value=\"&lt;TooLong {0}&gt;\"/>"));
        started = capture(PollingEvent::START_POLLING_EVENT);
        ended = capture(PollingEvent::END_POLLING_EVENT);
    }
    void TearDown() override
    {
        delete UIPollingWin::win();
        PopUpWindowTest::TearDown();
    }
    UIPollingWin *withUsers(const QList<Value> &users)
    {
        model->userList()->setItems(users);
        return UIPollingWin::show();
    }
    QStringList listed() const
    {
        QStringList ids;
        for (const Value &entry : model->tmpPollingList()->items())
            ids << entry.get(QStringLiteral("id")).toString();
        return ids;
    }
    static QStringList ticked(UIPollingWin *window)
    {
        QStringList ids;
        for (UIPollingItem *row : window->rows())
            if (row->cbID()->isChecked())
                ids << row->userId();
        return ids;
    }
    static void tick(UIPollingWin *window, const QString &id)
    {
        QTest::mouseClick(window->rowOf(id)->cbID(), Qt::LeftButton);
    }
    std::shared_ptr<QList<platform::events::EventPtr>> started, ended;
};

} // namespace

TEST_F(PollingSetupTest, TheRunningListIsOrderedBySixKeysAndLeavesHeldVideosOut)
{
    // Given in an order that no single key sorts.
    UIPollingWin *window = withUsers({
        person("held", {{"pollingTime", QStringLiteral("0")}}),
        person("late", {{"pollingTime", QStringLiteral("1700000009000")}}),
        person("early", {{"pollingTime", QStringLiteral("1700000001000")}}),
        person("user"),
        person("visitor", {{"userType", QStringLiteral("isAdmin")}, {"visitor", 1.0}}),
        person("admin", {{"userType", QStringLiteral("isAdmin")}}),
        person("assistant", {{"roomAdmin", 1.0}}),
        person("b", {{"clientID", QStringLiteral("c1")}}),
        person("a", {{"clientID", QStringLiteral("c1")}}),
        person("Z", {{"clientID", QStringLiteral("C")}}),
    });
    window->selectAll();
    // Not yet shown first (text order puts "" first), then by time; roles as text; assistants
    // before others; listeners last; client, then id, both without folding case.
    EXPECT_EQ(listed(), QStringList({"admin", "visitor", "assistant", "Z", "a", "b", "user", "early", "late"}));

    // A participant ticked during the run takes its sorted place in the list.
    window->rowOf(QStringLiteral("user"))->cbID()->setChecked(false);
    window->getTmpPollingList();
    room->setPollingFlag(1);
    tick(window, QStringLiteral("user"));
    EXPECT_EQ(listed().indexOf(QStringLiteral("user")), 6);
}

TEST_F(PollingSetupTest, StartChecksTheChoiceThenThePeriodAndSendsThePeriodAsTyped)
{
    struct Case { const char *tick; const char *period; QString message; int sent; };
    const Case cases[] = {
        {"", "", "<UIPollingWin_SelectOneUser>", -1},          // the first check wins
        {"held", "30", "<UIPollingWin_SelectOneUser>", -1},    // a held video is never polled
        {"u2", "", "<UIPollingWin_NotPollingLength>", -1},
        {"u2", "9", "<UIPollingWin_NotPollingLength>", -1},
        {"u2", "0", "<UIPollingWin_NotPollingLength>", -1},
        {"u2", "4294967306", "<TooLong 2147483647>", -1},     // not 10 after a cut to 32 bits
        {"u2", "99999999999", "<TooLong 2147483647>", -1},    // typing stops at ten digits
        {"u2", "10", "", 10},
        {"u2", "2147483647", "", 2147483647},
    };
    UIPollingWin *window = withUsers({person("u2"), person("held", {{"pollingTime", QStringLiteral("0")}})});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.period);
        UIAlert::destroyForTesting();
        started->clear();
        window->deselectAll();
        if (*c.tick)
            window->rowOf(QString::fromLatin1(c.tick))->cbID()->setChecked(true);
        window->tiLen()->clear();
        QTest::keyClicks(window->tiLen(), QString::fromLatin1(c.period));
        QTest::mouseClick(window->startButton(), Qt::LeftButton);
        EXPECT_EQ(alertText(), c.message);
        ASSERT_EQ(started->size(), c.sent < 0 ? 0 : 1);
        if (c.sent >= 0) {
            const auto event = std::static_pointer_cast<PollingEvent>(started->first());
            EXPECT_EQ(event->pollingLength, c.sent);
            EXPECT_TRUE(event->users.isNullish());
        }
        // The list and ticks stay as built, the held participant unticked.
        EXPECT_EQ(ticked(window), *c.tick && QLatin1String(c.tick) != QLatin1String("held") ? QStringList{"u2"} : QStringList{});
    }
    // Letters cannot be typed.
    window->tiLen()->clear();
    QTest::keyClicks(window->tiLen(), QStringLiteral("1a2"));
    EXPECT_EQ(window->tiLen()->text(), QStringLiteral("12"));
}

TEST_F(PollingSetupTest, TheButtonFollowsTheRunAndEndingOrClearingEmptiesTheList)
{
    // A room record that does not say whether polling runs: none runs, and no period is shown.
    room->setPollingFlag(std::numeric_limits<double>::quiet_NaN());
    room->setPollingLength(std::numeric_limits<double>::quiet_NaN());
    UIPollingWin *window = withUsers({person("u2"), person("u3")});
    EXPECT_EQ(window->startButton()->text(), QStringLiteral("<UIPollingWin_StartPolling>"));
    EXPECT_EQ(window->tiLen()->text(), QString());
    room->setPollingFlag(0);
    room->setPollingLength(25);
    EXPECT_EQ(window->tiLen()->text(), QStringLiteral("25"));
    EXPECT_EQ(window->startButton()->text(), QStringLiteral("<UIPollingWin_StartPolling>"));
    window->selectAll();
    QTest::mouseClick(window->startButton(), Qt::LeftButton);
    // Nothing changes on screen until the server's answer.
    EXPECT_EQ(window->startButton()->text(), QStringLiteral("<UIPollingWin_StartPolling>"));
    room->setPollingFlag(1);
    EXPECT_EQ(window->startButton()->text(), QStringLiteral("<UIPollingWin_EndPolling>"));

    window->deselectAll();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(ended->isEmpty());
    window->selectAll();
    QTest::mouseClick(window->startButton(), Qt::LeftButton);
    EXPECT_EQ(ended->size(), 1);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(ticked(window).isEmpty());
}

TEST_F(PollingSetupTest, RowsTickAndUntickTheRunningListOnlyDuringARun)
{
    UIPollingWin *window = withUsers({person("u2"), person("u3")});
    tick(window, QStringLiteral("u2"));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(window->rowOf(QStringLiteral("u2"))->cbID()->isChecked());

    room->setPollingFlag(1);
    model->tmpPollingList()->append(person("u3"));
    model->tmpPollingList()->append(person("u3"));
    window->resetSelect();
    tick(window, QStringLiteral("u3"));      // unticks: the first entry goes
    EXPECT_EQ(listed(), QStringList({"u3"}));
    tick(window, QStringLiteral("u3"));      // ticks: already listed, nothing added
    EXPECT_EQ(listed(), QStringList({"u3"}));
}

TEST_F(PollingSetupTest, RowsAndTheRunningListStayInStepAcrossReopening)
{
    UIPollingWin *window = withUsers({person("u2"), person("u3")});
    window->selectAll();
    UIPollingWin::close();
    EXPECT_TRUE(model->pollingList()->items().isEmpty());
    EXPECT_EQ(listed(), QStringList({"u2", "u3"}));
    window = UIPollingWin::show();
    EXPECT_EQ(ticked(window), QStringList({"u2", "u3"}));

    // Rows made again still write into the entries that the polling task reads.
    window->changeLimitMessageFlag(QStringLiteral("u3"), 1);
    window->changePollingTime(QStringLiteral("u2"), QStringLiteral("0"));
    const auto entry = [this](const char *id) {
        const int at = QvliveModelLocator::listIndexOf(model->tmpPollingList(), QString::fromLatin1(id));
        return model->tmpPollingList()->at(at);
    };
    EXPECT_EQ(entry("u3").get(QStringLiteral("limitMessageFlag")).toNumber(), 1);
    // The running list's times are the turns', which the handlers keep: the window only shows.
    EXPECT_EQ(User::parseObject(FieldSource(entry("u2")))->pollingTime(), QString());
    EXPECT_EQ(window->row(QStringLiteral("u3")).limitMessageFlag, 1);
    // The held participant's row shows the label in place of its box, without a rebuild.
    UIPollingItem *held = window->rowOf(QStringLiteral("u2"));
    EXPECT_FALSE(held->fvLabel()->isHidden());
    EXPECT_TRUE(held->cbBox()->isHidden());
    window->changePollingTime(QStringLiteral("u2"), QString());
    EXPECT_TRUE(held->fvLabel()->isHidden());

    // A polling step stamps the list; the handlers hand the stamp on, and both agree.
    window->changeAllLimitMessageFlag(0);
    EXPECT_EQ(entry("u3").get(QStringLiteral("limitMessageFlag")).toNumber(), 0);
    EXPECT_EQ(window->row(QStringLiteral("u3")).limitMessageFlag, 0);
}

// Who enters while the window is open gets an unticked row at the end; who leaves during a run
// loses her row but not her place in the running list (a new choice of all keeps it too), and
// back she has her row ticked, as with the window closed; an entry the room renews (taken out
// and put back by one notice) keeps its row and tick; a closed window follows nobody.
TEST_F(PollingSetupTest, RowsComeAndGoWithTheRoomWhileTheWindowIsOpen)
{
    UIPollingWin *window = withUsers({person("u2"), person("u3")});
    window->selectAll();
    const auto ids = [window] {
        QStringList out;
        for (UIPollingItem *row : window->rows())
            out << row->userId();
        return out;
    };
    const auto settle = [] { QCoreApplication::processEvents(); };

    model->userList()->append(person("u4"));
    settle();
    EXPECT_EQ(ids(), QStringList({"u2", "u3", "u4"}));
    EXPECT_EQ(ticked(window), QStringList({"u2", "u3"}));
    EXPECT_TRUE(window->rowOf(QStringLiteral("u4"))->isVisibleTo(window));
    tick(window, QStringLiteral("u4"));
    window->getTmpPollingList();
    EXPECT_EQ(listed(), QStringList({"u2", "u3", "u4"}));

    room->setPollingFlag(1);
    model->userList()->removeAt(QvliveModelLocator::listIndexOf(model->userList(), QStringLiteral("u2")));
    settle();
    EXPECT_EQ(ids(), QStringList({"u3", "u4"}));
    EXPECT_EQ(listed(), QStringList({"u2", "u3", "u4"}));
    window->selectAll();
    EXPECT_EQ(listed(), QStringList({"u2", "u3", "u4"}));

    model->userList()->removeAt(QvliveModelLocator::listIndexOf(model->userList(), QStringLiteral("u3")));
    model->userList()->append(person("u3"));
    settle();
    EXPECT_EQ(ids(), QStringList({"u3", "u4"}));
    EXPECT_EQ(listed(), QStringList({"u2", "u3", "u4"}));

    model->userList()->append(person("u2"));
    settle();
    EXPECT_EQ(ids(), QStringList({"u3", "u4", "u2"}));
    EXPECT_EQ(ticked(window), QStringList({"u3", "u4", "u2"}));
    EXPECT_EQ(listed(), QStringList({"u2", "u3", "u4"}));

    UIPollingWin::close();
    model->userList()->append(person("u5"));
    settle();
    EXPECT_TRUE(window->rows().isEmpty());
    // Opened again, it lists the room in the room's order (u3 and u2 were put back at the end).
    window = UIPollingWin::show();
    EXPECT_EQ(ids(), QStringList({"u4", "u3", "u2", "u5"}));
}

// Rows are found and named by the participant's id, as the pickers' are; a row's head has no
// tip, and its name leaves the row's last 45 pixels and the right-hand part free.
TEST_F(PollingSetupTest, RowsGoByIdAndTheirNameLeavesRoomForTheBoxOrTheLabel)
{
    UIPollingWin *window = withUsers({person("u2", {{"roomAdmin", 1.0}}), person("u3", {{"pollingTime", QStringLiteral("0")}})});
    window->addUser(person("u4"));
    window->removeUser(QStringLiteral("u2"));
    window->addUser(person("u2"));
    window->addUser(person("u2"));
    QStringList order;
    for (UIPollingItem *row : window->rows())
        order << row->objectName();
    EXPECT_EQ(order, (QStringList{"pollingWinItem_u3", "pollingWinItem_u4", "pollingWinItem_u2"}));
    EXPECT_EQ(window->findChild<UIPollingItem *>(QStringLiteral("pollingWinItem_u4")), window->rowOf(QStringLiteral("u4")));

    window->grab();     // lays the rows out
    for (const char *id : {"u2", "u3"}) {
        SCOPED_TRACE(id);
        const UIPollingItem *row = window->rowOf(QString::fromLatin1(id));
        const QWidget *right = row->fixed() ? static_cast<QWidget *>(row->fvLabel()) : row->cbBox();
        EXPECT_GT(row->width(), 100);
        EXPECT_EQ(row->account()->width(), row->width() - 45 - right->width());
        EXPECT_TRUE(row->imgHead()->toolTip().isEmpty());
        EXPECT_EQ(row->imgHead()->headPicture()->size(), QSize(20, 20));     // square, not stretched
    }
    // The form switches, and the name's width with it.
    window->changePollingTime(QStringLiteral("u3"), QString());
    window->grab();
    const UIPollingItem *row = window->rowOf(QStringLiteral("u3"));
    EXPECT_EQ(row->account()->width(), row->width() - 45 - row->cbBox()->width());
}

TEST_F(PollingSetupTest, MinimisesToABarAtTheRoomsBottomLeftAndComesBack)
{
    UIPollingWin *window = withUsers({person("u2")});
    EXPECT_EQ(window->pos(), QPoint((1025 - 285) / 2, (700 - 300) / 2));
    window->move(100, 50);
    QTest::mouseClick(window->resetBox(), Qt::LeftButton);
    EXPECT_EQ(window->winMode(), 0);
    EXPECT_EQ(window->geometry(), QRect(0, 700 - 31, 180, 31));
    // The title is whole in the bar in both languages, left of the boxes.
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        SCOPED_TRACE(language.toStdString());
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        window->grab();     // lays the bar out
        const auto *title = window->findChild<QLabel *>(QStringLiteral("ssLabel"));
        ASSERT_TRUE(title);
        EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text()));
        EXPECT_LE(title->mapTo(window, QPoint(title->width(), 0)).x(), window->resetBox()->mapTo(window, QPoint(0, 0)).x());
        testsupport::savePicture(window, QStringLiteral("polling_bar_") + language);
    }
    // The title bar lies whole inside the bar, its title in the middle of it.
    const QRect head(window->headBox()->mapTo(window, QPoint(0, 0)), window->headBox()->size());
    EXPECT_TRUE(window->rect().contains(head)) << head.y() << "+" << head.height();
    const QLabel *title = window->ssLabel();
    EXPECT_NEAR(title->mapTo(window, title->rect().center()).y(), window->height() / 2, 1);
    // The bar keeps the room's corner as the room shrinks and grows (the pop-up layer follows
    // the window first, the room's size comes after), but not once the user has moved it away.
    for (const int height : {600, 800}) {
        stage->resize(1025, height);
        model->setRoomHeight(height);
        EXPECT_EQ(window->geometry(), QRect(0, height - 31, 180, 31)) << height;
    }
    window->move(40, 300);
    stage->resize(1025, 700);
    model->setRoomHeight(700);
    EXPECT_EQ(window->pos(), QPoint(40, 300));
    window->move(0, 700 - 31);
    QTest::mouseClick(window->resetBox(), Qt::LeftButton);
    EXPECT_EQ(window->geometry(), QRect(100, 50, 285, 300));

    // Closed as a bar, it opens at normal size where the bar was; never above the top.
    window->resetWin(0);
    UIPollingWin::close();
    UIPollingWin::show();
    EXPECT_EQ(window->geometry(), QRect(0, 700 - 31, 285, 300));
    window->move(10, -40);
    UIPollingWin::show();
    EXPECT_EQ(window->pos(), QPoint(10, 0));
}

TEST_F(PollingSetupTest, Pictures)
{
    const QList<Value> users{
        person("t1", {{"name", QStringLiteral("Teacher Wang")}, {"userType", QStringLiteral("isServer")}, {"pollingTime", QStringLiteral("0")}}),
        person("u2", {{"name", QStringLiteral("Alice Longname-Washington")}}),
        person("u3", {{"name", QStringLiteral("Bob")}, {"roomAdmin", 1.0}}),
        person("u4", {{"name", QString::fromUtf8("李小龙")}, {"visitor", 1.0}}),
    };
    for (const char *role : {"isServer", "isAdmin"}) {
        self->setUserType(QString::fromLatin1(role));
        for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
            ASSERT_TRUE(testsupport::useShippedLanguage(language));
            room->setPollingFlag(0);
            room->setPollingLength(30);
            model->tmpPollingList()->setItems({users.at(1)});
            UIPollingWin *window = withUsers(users);
            const QString who = QLatin1String(role) == QLatin1String("isServer") ? QStringLiteral("presenter") : QStringLiteral("admin");
            testsupport::savePicture(window, QStringLiteral("polling_win_%1_%2").arg(who, language));
            room->setPollingFlag(1);
            testsupport::savePicture(window, QStringLiteral("polling_win_running_%1_%2").arg(who, language));
            window->resetWin(0);
            testsupport::savePicture(window, QStringLiteral("polling_win_bar_%1_%2").arg(who, language));
            window->resetWin(1);
        }
    }
}
