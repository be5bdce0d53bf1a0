// Whiteboard tabs through the development server: the server numbers new tabs, keeps the room's
// tabs and the page each shows in the room record, and hands them to later arrivals, also after
// a restart of the media side.
#include "ClassroomFixture.h"
#include "ScriptedPeer.h"

#include "platform/net/SharedObject.h"

using platform::Value;

namespace {

const QString kRoom = QStringLiteral("1001");

QStringList tabsOf(const Value &roomData)
{
    QStringList tabs;
    for (const Value &entry : roomData.get(QStringLiteral("roomWbPageList")).items())
        tabs << entry.get(QStringLiteral("wbID")).stringOr();
    return tabs;
}

double shownTab(const Value &roomData)
{
    return roomData.get(QStringLiteral("room")).get(QStringLiteral("wbCurrentTab")).toNumber();
}

} // namespace

class WhiteBoardTabServerTest : public ClassroomFixture
{
protected:
    // The tab notice of that type the peer received last, once it has `count` of them.
    Value tabNotice(ScriptedPeer &to, const char *type, int count)
    {
        const QString name = QString::fromLatin1(type);
        EXPECT_TRUE(pump([&] { return to.receivedOf(name).size() >= count; })) << type;
        const QList<Value> notices = to.receivedOf(name);
        return notices.size() >= count ? notices.at(count - 1) : Value();
    }
    // A peer's whiteboard of tab `tab`, connected.
    platform::net::SharedObject *board(ScriptedPeer &who, int tab)
    {
        const QString name = QStringLiteral("soWhiteBoard_%1").arg(tab);
        auto *object = platform::net::SharedObject::getRemote(name, who.chat().uri(), false, &who);
        EXPECT_TRUE(object->connect(&who.chat()));
        EXPECT_TRUE(pump([&] { return object->isConnected(); }));
        return object;
    }
};

TEST_F(WhiteBoardTabServerTest, TabsAreNumberedKeptWithTheirPagesAndHandedToLaterArrivalsAlsoAfterARestart)
{
    auto teacher = joinedPeer(kRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto alice = joinedPeer(kRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    EXPECT_EQ(tabsOf(alice->receivedOf(QStringLiteral("loadRoomDataEvent")).first()), QStringList{QStringLiteral("0")});

    // Two tabs are added and each becomes the shown one; a fourth tab is refused.
    teacher->send(eventRecord("addTabEvent", {{"wbCurrentTab", 0}}));
    Value added = tabNotice(*alice, "addTabEvent", 1);
    EXPECT_EQ(added.get(QStringLiteral("wbTotalTab")).toNumber(), 1);
    EXPECT_EQ(added.get(QStringLiteral("wbCurrentTab")).toNumber(), 1);
    teacher->send(eventRecord("addTabEvent", {{"wbCurrentTab", 1}}));
    EXPECT_EQ(tabNotice(*alice, "addTabEvent", 2).get(QStringLiteral("wbTotalTab")).toNumber(), 2);
    teacher->send(eventRecord("addTabEvent", {{"wbCurrentTab", 2}}));

    // A page opened on tab 1 is kept with the tab.
    Value page = Value::object();
    page.set(QStringLiteral("id"), QStringLiteral("7"));
    page.set(QStringLiteral("currentCount"), 2);
    board(*teacher, 1)->setProperty(QStringLiteral("shareFileData_1"), page);
    ASSERT_TRUE(pump([&] { return server.directory().room(kRoom)->boards.boards().value(1).page.isObject(); }));

    // Tab 2 is deleted and tab 1 shown in its place; the first tab and unknown tabs stay.
    teacher->send(eventRecord("deleteTabEvent", {{"wbCurrentTab", 0}}));
    teacher->send(eventRecord("selectTabEvent", {{"wbCurrentTab", 5}}));
    teacher->send(eventRecord("deleteTabEvent", {{"wbCurrentTab", 2}}));
    const Value deleted = tabNotice(*alice, "deleteTabEvent", 1);
    EXPECT_EQ(deleted.get(QStringLiteral("wbDeleteTab")).toNumber(), 2);
    EXPECT_EQ(deleted.get(QStringLiteral("wbCurrentTab")).toNumber(), 1);
    EXPECT_EQ(alice->receivedOf(QStringLiteral("addTabEvent")).size(), 2);
    EXPECT_TRUE(alice->receivedOf(QStringLiteral("selectTabEvent")).isEmpty());

    const auto arrivesWithTabAndPage = [&](const QString &account) {
        SCOPED_TRACE(account.toStdString());
        auto late = joinedPeer(kRoom, account, account + QStringLiteral("-pass"));
        const Value data = late->receivedOf(QStringLiteral("loadRoomDataEvent")).first();
        EXPECT_EQ(tabsOf(data), QStringList({QStringLiteral("0"), QStringLiteral("1")}));
        EXPECT_EQ(shownTab(data), 1);
        auto *object = board(*late, 1);
        EXPECT_TRUE(pump([&] { return object->data(QStringLiteral("shareFileData_1")).isObject(); }));
        EXPECT_EQ(object->data(QStringLiteral("shareFileData_1")).get(QStringLiteral("currentCount")).toNumber(), 2);
    };
    arrivesWithTabAndPage(QStringLiteral("carol"));

    // The media side restarts: its shared objects are new, the room record is not.
    const quint16 port = server.mediaPort();
    server.stopMedia();
    ASSERT_TRUE(server.startMedia(port));
    arrivesWithTabAndPage(QStringLiteral("bob"));
    // A tab added after the restart gets a number that no tab had before.
    auto teacherAgain = joinedPeer(kRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    teacherAgain->send(eventRecord("addTabEvent", {{"wbCurrentTab", 1}}));
    EXPECT_EQ(tabNotice(*teacherAgain, "addTabEvent", 1).get(QStringLiteral("wbTotalTab")).toNumber(), 3);
}
