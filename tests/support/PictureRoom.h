#pragma once

#include "LoopbackHttpServer.h"
#include "model/QvliveModelLocator.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <memory>

// Room 9 whose photograph address ("/photo") and web application ("/app") are a loopback
// server, with the user u1 signed in under `account`. Pictures land under
// "http://files.example/p/".
inline void enterPictureRoom(QvliveModelLocator &model, const LoopbackHttpServer &server,
                             const QString &account = QStringLiteral("ann"))
{
    model.setHttpUrl(QString::fromUtf8(server.url("/app")));
    auto room = std::make_shared<Room>();
    room->setId(QStringLiteral("9"));
    room->setPhotographURL(QString::fromUtf8(server.url("/photo")));
    room->setPhotographPath(QStringLiteral("http://files.example/p/"));
    model.setCurrentRoom(room);
    auto user = std::make_shared<User>();
    user->setId(QStringLiteral("u1"));
    user->setAccount(account);
    user->setPassword(QStringLiteral("secret"));
    model.setCurrentUser(user);
}
