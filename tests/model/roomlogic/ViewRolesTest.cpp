// The room logic drives its views only through the roles they play; fakes in those roles show
// what the model asks of each.

#include "model/roomlogic/RoomLogicFixture.h"

#include "model/ChatView.h"
#include "model/PickerView.h"
#include "model/RightPanelView.h"
#include "model/RoomFrameView.h"
#include "model/VideoAreaView.h"
#include "vo/Message.h"

#include <QHash>
#include <QTextCharFormat>

namespace {

// Stands in for a video area whose content is whatever the test puts in `shown`. An unknown id
// gives a null user.
struct FakeArea : QWidget, VideoAreaView
{
    QHash<QString, qvlive::UserPtr> shown;
    qvlive::UserPtr shownVideoUser(const QString &id) const override { return shown.value(id); }
    bool showsVideoUser(const QString &id) const override { return shown.contains(id); }
    int shownVideoCount() const override { return int(shown.size()); }
};

// Logs each polling time as "id=time", so a test can check the ids, their order and the times in
// one comparison.
struct FakePicker : QWidget, PickerView
{
    QStringList rows;
    void showPollingTime(const QString &id, const QString &time) override { rows << id + QLatin1Char('=') + time; }
    void resetSelect() override {}
};

// Plays two roles in one widget and logs both into one list, so the order of calls across the
// roles can be checked.
struct FakeFrame : QWidget, RoomFrameView, RightPanelView
{
    QStringList calls;
    void showWhiteboardPanel() override { calls << QStringLiteral("whiteboard"); }
    void closeShareFileWindow() override { calls << QStringLiteral("closeFiles"); }
    void replayAllVideo() override { calls << QStringLiteral("replayAll"); }
    void replayVideo(const QString &id) override { calls << QStringLiteral("replay ") + id; }
};

struct FakeChat : QWidget, ChatView
{
    QList<QWidget *> lines;
    QList<int> widths;
    QList<double> sizes;
    void appendMessageLine(const Message &, const QTextCharFormat &format, int width) override
    {
        widths << width;
        sizes << format.fontPointSize();
        appendLine(new QWidget);
    }
    void appendLine(QWidget *line) override
    {
        // Parenting makes the fake own the line, so lines still present at the end of the test are
        // freed with it.
        line->setParent(this);
        lines << line;
    }
    int lineCount() const override { return int(lines.size()); }
    QWidget *lineAt(int index) const override { return lines.value(index); }
    // `takeAt` drops the pointer from the list before the widget is deleted, so `lines` never
    // holds a dangling entry. The index must be valid.
    void removeLineAt(int index) override { delete lines.takeAt(index); }
};

platform::Value entry(const char *id)
{
    platform::Value user = platform::Value::object();
    user.set(QStringLiteral("id"), QString::fromLatin1(id));
    return user;
}

qvlive::UserPtr shownWith(const char *id, const char *pollingTime)
{
    auto user = std::make_shared<User>();
    user->setId(QString::fromLatin1(id));
    user->setPollingTime(QString::fromLatin1(pollingTime));
    return user;
}

} // namespace

TEST_F(RoomLogicTest, GridRenewalReachesTheOpenPickersOfTheRoomsMode)
{
    model->userList()->append(entry("u2"));
    model->userList()->append(entry("u3"));
    // Each area shows a different user, so the rows reveal which area was asked: a user who is not
    // in it gets an empty time.
    FakeArea stage, wall;
    stage.shown.insert(QStringLiteral("u2"), shownWith("u2", "30"));
    wall.shown.insert(QStringLiteral("u3"), shownWith("u3", "0"));
    model->setUiVideoLayoutArea(&stage);
    model->setUiVideosLayoutArea(&wall);
    FakePicker stagePicker, wallPicker, polling;
    for (FakePicker *picker : {&stagePicker, &wallPicker, &polling})
        picker->show();
    model->setUiUserListWin(&stagePicker);
    model->setUiUsersListWin(&wallPicker);
    model->setUiPollingWin(&polling);

    // Mode 1 reads the stage: u2 is shown there with 30, u3 is not and gives "u3=".
    room->setRoomMode(1);
    model->refreshGridUserList(false, true);
    EXPECT_EQ(stagePicker.rows, (QStringList{QStringLiteral("u2=30"), QStringLiteral("u3=")}));
    EXPECT_TRUE(wallPicker.rows.isEmpty());
    // Only the presenter's polling window follows.
    EXPECT_TRUE(polling.rows.isEmpty());

    // With this user type the polling window is renewed too, and it receives the same rows as the
    // picker of mode 2.
    self->setUserType(QStringLiteral("isServer"));
    room->setRoomMode(2);
    stagePicker.hide();
    model->refreshGridUserList(false, true);
    EXPECT_EQ(wallPicker.rows, (QStringList{QStringLiteral("u2="), QStringLiteral("u3=0")}));
    EXPECT_EQ(polling.rows, wallPicker.rows);
    // Still the two rows of the first renewal: the second one added nothing to the hidden stage
    // picker.
    EXPECT_EQ(stagePicker.rows.size(), 2);
    // Renewal also updates the user list itself; u3, shown on the wall, now has its video flag
    // set.
    EXPECT_EQ(model->getUser(QStringLiteral("u3"))->videoFlag(), 1);
}

TEST_F(RoomLogicTest, TheRoomAndItsPanelAreAskedThroughTheirRoles)
{
    FakeFrame frame;
    model->setUiRoom(&frame);
    model->setUiRight(&frame);
    model->rePlayVideo(QStringLiteral("u2"));
    model->rePlayAllVideo();
    model->closeWin(QString());
    EXPECT_EQ(frame.calls, (QStringList{QStringLiteral("replay u2"), QStringLiteral("replayAll"), QStringLiteral("closeFiles")}));

    // A registered view that does not play a role is left alone.
    QWidget plain;
    model->setUiRight(&plain);
    // The frame is still registered as the room, yet the count stays at 3: replaying all videos is
    // asked of the right panel only.
    model->rePlayAllVideo();
    EXPECT_EQ(frame.calls.size(), 3);
}

TEST_F(RoomLogicTest, ChatLinesGoToTheChatRoleAndStayBounded)
{
    FakeChat fake;
    model->setUiMessage(&fake);
    model->setCurrentFontSize(14);
    model->setMessageWidth(300);
    Message message;
    message.content = QStringLiteral("hi");
    // One message more than the limit of 100, so the oldest line has to be removed. `widths` and
    // `sizes` are never trimmed and still start with the first message, whose width is 300 less 5.
    for (int i = 0; i < 101; ++i)
        model->setMessageItemRenderer(message);
    EXPECT_EQ(fake.lineCount(), 100);
    EXPECT_EQ(fake.widths.first(), 295);
    EXPECT_EQ(fake.sizes.first(), 14);
    // A system notice counts towards the same limit: it pushes out another old line and becomes
    // the newest, at index 99, which the model keeps as its current item.
    model->setSystemItemRenderer(QStringLiteral("notice"));
    EXPECT_EQ(fake.lineCount(), 100);
    EXPECT_EQ(model->uiMessageItemRenderer().data(), fake.lineAt(99));
}
