// Which notifications ask for the user's attention (on the desktop the taskbar flash and the
// tray blink of a docked, minimised or inactive window): a chat line addressed to the user, a
// call to the user, and a raised hand while the user manages the room. Lines to others, the
// user's own echo, system lines, calls to others and hands raised before a participant do not.
#include "command/handler/HandlerTestSupport.h"

#include "command/handler/CallHandlerCommand.h"
#include "command/handler/MessageHandlerCommand.h"
#include "command/handler/QueueMicHandlerCommand.h"
#include "vo/User.h"

#include <functional>

TEST_F(RoomLogicTest, AChatLineToTheUserACallAndAManagersRaisedHandAskForAttention)
{
    const auto line = [](const char *sender, const char *receiver, const char *type) {
        return record({{"message", record({{"sendUserID", sender}, {"sendUserName", QStringLiteral("Bob")},
                                           {"acceptUserID", receiver}, {"messageType", type},
                                           {"content", QStringLiteral("hi")}, {"fontObj", platform::Value::null()}})}});
    };
    const auto message = [](const platform::Value &notification) {
        return [notification] { runHandler<MessageHandlerCommand>(QStringLiteral("messageHandlerEvent"), notification); };
    };
    // A call reaches the client while the called user shares the screen; it rings for everybody.
    const auto call = [](const char *calledID) {
        return [calledID] {
            auto sharer = std::make_shared<User>();
            sharer->setId(QString::fromLatin1(calledID));
            QvliveModelLocator::getInstance()->setCurrentShareScreenUser(sharer);
            runHandler<CallHandlerCommand>(QStringLiteral("sendCallHandlerEvent"),
                                           record({{"callID", calledID}, {"sendName", QStringLiteral("Tom")}}));
        };
    };
    const auto hand = [](double roomAdmin) {
        return [roomAdmin] {
            QvliveModelLocator::getInstance()->currentUser()->setRoomAdmin(roomAdmin);
            runHandler<QueueMicHandlerCommand>(QStringLiteral("queueMicHandlerEvent"),
                                               record({{"user", userRecord("u2", "c2", "isUser", 1, 5)}}));
        };
    };
    struct Case {
        const char *name;
        std::function<void()> notify;
        int attentions;
    };
    const Case cases[] = {
        {"a private line to the user", message(line("u2", "u1", "private")), 1},
        {"a public line to the user", message(line("u2", "u1", "public")), 1},
        {"a line to another", message(line("u2", "u3", "private")), 0},
        {"a line to everybody", message(line("u2", "", "public")), 0},
        {"the own echo", message(line("u1", "u1", "private")), 0},
        {"a system line", message(line("sendUserIDSys", "u1", "sys")), 0},
        {"a call to the user", call("u1"), 1},
        {"a call to another", call("u5"), 0},
        {"a hand raised before a manager", hand(1), 1},
        {"a hand raised before a participant", hand(0), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        attentions = 0;
        c.notify();
        EXPECT_EQ(attentions, c.attentions);
    }
}
