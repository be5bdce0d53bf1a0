// A room left alone stays quiet: once its layouts have settled, no view asks for another layout
// pass by itself. A handler of a layout or resize event that changes what it watches keeps the
// interface thread busy forever, for every user of the room.

#include "RoomFrameFixture.h"
#include "support/LayoutPasses.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"

#include "skins/AppStyleSheet.h"

#include <QApplication>

#include <string>

using IdleLayoutTest = RoomFrameTest;

// Each room mode, for the presenter and a participant, in English and Chinese, in a wide and a
// narrow room, with the whiteboard shown and then each other page of the main area.
TEST_F(IdleLayoutTest, ASettledRoomAsksForNoFurtherLayoutPasses)
{
    struct Mode
    {
        double value;
        const char *name;
    };
    const Mode modes[] = {{0, "teaching"}, {1, "discussion"}, {2, "videos"}};
    const std::pair<void (UIRoom::*)(), const char *> pages[] = {{&UIRoom::showScreenShare, "screen share"},
                                                                 {&UIRoom::showHandwrite, "handwriting"},
                                                                 {&UIRoom::showPlayer, "player"}};
    if (!AppStyleSheet::isRegistered())
        AppStyleSheet::registerOnce(*qApp);
    for (const char *page : {"0", "1"})
        model->wbPageList()->append(platform::Value(QString::fromLatin1(page)));
    for (const auto &[id, name] : {std::pair{"u1", "Ann"}, std::pair{"u2", "Bob"}}) {
        platform::Value user = platform::Value::object();
        user.set(QStringLiteral("id"), QString::fromLatin1(id));
        user.set(QStringLiteral("name"), QString::fromLatin1(name));
        model->userList()->append(user);
    }
    for (const char *language : {"en_US", "zh_CN"}) {
        Lang::getInstance()->clearForTesting();
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
        for (const bool presenter : {true, false}) {
            self->setUserType(presenter ? QStringLiteral("isServer") : QStringLiteral("isUser"));
            self->setRoomAdmin(presenter ? 1 : 0);
            model->setCurrentServerUser(presenter ? self : nullptr);
            for (const int width : {1100, 800}) {
                for (const Mode &mode : modes) {
                    const std::string where = std::string(language) + (presenter ? " presenter " : " participant ") +
                                              mode.name + " " + std::to_string(width) + "px";
                    room->setRoomMode(mode.value);
                    model->setRoomSize(width, 700);
                    makeView();
                    roomDataArrives();
                    view->showWhiteboard();
                    EXPECT_TRUE(testsupport::settlesAndStaysQuiet()) << where << " whiteboard";
                    if (width == 1100) {
                        EXPECT_TRUE(testsupport::savePicture(
                            view.get(), QStringLiteral("UIRoom_idle_%1_%2_%3")
                                            .arg(QString::fromLatin1(mode.name),
                                                 presenter ? QStringLiteral("presenter") : QStringLiteral("participant"),
                                                 QString::fromLatin1(language))));
                    }
                    for (const auto &[show, name] : pages) {
                        (view.get()->*show)();
                        EXPECT_TRUE(testsupport::settlesAndStaysQuiet()) << where << " " << name;
                    }
                    view.reset();
                }
            }
        }
    }
}
