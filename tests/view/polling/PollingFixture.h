/*
 * Puts a current room and a current user into the model on top of the tool window stage, and
 * builds participant values for the user list. Derived fixtures call its SetUp before their own
 * steps, since those use the model prepared here.
 */
#pragma once

#include "ToolWindowFixture.h"

#include "vo/Room.h"
#include "vo/User.h"

#include <initializer_list>
#include <memory>
#include <utility>

// The tool windows' stage with a room of 1025 x 700 and a signed-in presenter.
class PopUpWindowTest : public ToolWindowTest
{
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        model->setRoomWidth(1025);
        model->setRoomHeight(700);
        room = std::make_shared<Room>();
        room->setId(QStringLiteral("1001"));
        model->setCurrentRoom(room);
        self = std::make_shared<User>();
        self->setId(QStringLiteral("t1"));
        self->setUserType(QStringLiteral("isServer"));
        model->setCurrentUser(self);
    }

    // A participant as the user list holds one.
    static platform::Value person(const char *id, std::initializer_list<std::pair<const char *, platform::Value>> fields = {})
    {
        platform::Value value = platform::Value::object();
        const QString name = QString::fromLatin1(id);
        for (const auto &[key, field] : std::initializer_list<std::pair<const char *, platform::Value>>{
                 {"id", name}, {"name", name}, {"clientID", QStringLiteral("c_") + name}, {"userType", QStringLiteral("isUser")},
                 {"roomAdmin", 0.0}, {"visitor", 0.0}, {"pollingTime", QString()}})
            value.set(QString::fromLatin1(key), field);
        // Set after the defaults, so a given field replaces the one of the same key: person("u3",
        // {{"roomAdmin", 1.0}}) keeps the clientID c_u3 but has roomAdmin 1.
        for (const auto &[key, field] : fields)
            value.set(QString::fromLatin1(key), field);
        return value;
    }

    // Shared with the model, so a test can change the room while a window is open.
    std::shared_ptr<Room> room;
    std::shared_ptr<User> self;
};
