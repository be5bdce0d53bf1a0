/*
 * Puts the model into one known state before each panel test: room 42 for 30 users, with the
 * participant u1 signed in and the English texts loaded from the asset file. `room` and `self` are
 * the same objects the model is given, so a test changes the state by setting a field on them. A
 * test that needs another role gives the model a record from makeUser() instead, and fills the
 * room's user list with entry().
 */
#pragma once

// ServicesTest's fresh room model with a signed-in participant and a room, the shipped
// English texts, the application style sheet, and a recorder of the classroom events that the
// views dispatch.

#include "app/Lang.h"
#include "skins/AppStyleSheet.h"
#include "support/ServicesFixture.h"
#include "support/Pictures.h"
#include "support/WaitUntil.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/User.h"
#include "support/SourceTree.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

class PanelTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        AppStyleSheet::registerOnce(*qApp);
        ServicesTest::SetUp();
        model->setMessageWidth(QvliveModelLocator::DEFAULT_RIGHT_WIDTH() - 15);
        room = std::make_shared<Room>();
        room->setId(QStringLiteral("42"));
        room->setRoomMaxUsers(30);
        model->setCurrentRoom(room);
        self = makeUser(QStringLiteral("u1"), QStringLiteral("Ann"));
        model->setCurrentUser(self);
        QFile file(testsupport::assetsDir() + QStringLiteral("/lang/en_US/en_US.xml"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The language store is one shared instance, so it is emptied first; texts an earlier test
        // added would otherwise still answer.
        Lang::getInstance()->clearForTesting();
        ASSERT_TRUE(Lang::getInstance()->addLang(file.readAll()));
    }

    void TearDown() override
    {
        ServicesTest::TearDown();
    }

    static std::shared_ptr<User> makeUser(const QString &id, const QString &name, const QString &type = QStringLiteral("isUser"))
    {
        auto user = std::make_shared<User>();
        user->setId(id);
        user->setName(name);
        // The account is the name in lower case, as in entry(), so Ann has the account ann in both
        // forms.
        user->setAccount(name.toLower());
        user->setUserType(type);
        return user;
    }

    // An entry of the room's user list as the server sends it.
    static platform::Value entry(const QString &id, const QString &name, const QString &type = QStringLiteral("isUser"),
                                 std::initializer_list<std::pair<const char *, platform::Value>> fields = {})
    {
        platform::Value value = platform::Value::object();
        value.set(QStringLiteral("id"), id);
        value.set(QStringLiteral("name"), name);
        value.set(QStringLiteral("account"), name.toLower());
        value.set(QStringLiteral("userType"), type);
        for (const auto &[key, field] : fields)
            value.set(QString::fromLatin1(key), field);
        return value;
    }

    static QString text(const QString &key) { return Lang::getInstance()->getStrings(key); }

    std::shared_ptr<Room> room;
    std::shared_ptr<User> self;
};
