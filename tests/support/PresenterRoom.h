#pragma once

#include "model/QvliveModelLocator.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <memory>

namespace testsupport {

// The presenter Ann (u1, who manages room 42) in her room on the desktop, with one file of her
// own in the shared files ("Lesson 3 slides"): every tool window of the room opens for her.
inline void enterAsPresenter(QvliveModelLocator *model)
{
    auto room = std::make_shared<Room>();
    room->setId(QStringLiteral("42"));
    model->setCurrentRoom(room);
    auto self = std::make_shared<User>();
    self->setId(QStringLiteral("u1"));
    self->setName(QStringLiteral("Ann"));
    self->setUserType(QStringLiteral("isServer"));
    self->setRoomAdmin(1);
    self->setPurviewFlag(1);
    model->setCurrentUser(self);
    model->setCurrentPlatform(QStringLiteral("1"));
    platform::Value file = platform::Value::object();
    file.set(QStringLiteral("id"), QStringLiteral("1"));
    file.set(QStringLiteral("userID"), QStringLiteral("u1"));
    file.set(QStringLiteral("publicFile"), 0);
    file.set(QStringLiteral("fileType"), QStringLiteral("pdf"));
    file.set(QStringLiteral("fileName"), QStringLiteral("Lesson 3 slides"));
    file.set(QStringLiteral("url"), QStringLiteral("http://files.example/doc/1.pdf"));
    model->shareFileList()->append(file);
}

} // namespace testsupport
