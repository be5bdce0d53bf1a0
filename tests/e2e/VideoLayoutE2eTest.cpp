#include "ClassroomFixture.h"

#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideoLayoutMenu.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "video/layout/VideoLayoutGrid.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/StreamPlayer.h"
#include "platform/media/VideoSurface.h"
#include "video/UIVideoListItem.h"
#include "video/VideoView.h"

#include <memory>

using platform::Value;

namespace {

const QString kLayoutRoom = QStringLiteral("1001");

// A layout or mode request as the client of `sender` sends it, naming him as its operator.
Value layoutRequest(const QString &type, const QString &layout, const ScriptedPeer &sender, double mode = std::nan(""))
{
    Value record = Value::object();
    record.set(QStringLiteral("type"), type);
    record.set(QStringLiteral("red5Type"), type);
    record.set(QStringLiteral("layout"), layout);
    record.set(QStringLiteral("operatorID"), sender.userRecord().get(QStringLiteral("id")));
    record.set(QStringLiteral("operatorType"), sender.userRecord().get(QStringLiteral("userType")));
    if (!std::isnan(mode))
        record.set(QStringLiteral("roomMode"), mode);
    return record;
}

} // namespace

using VideoLayoutE2eTest = InBothRelays<ClassroomFixture>;
INSTANTIATE_IN_BOTH_RELAYS(VideoLayoutE2eTest);

// An assistant's client (Bob) with the stage and the wall, the presenter and Alice as scripted
// clients: layout requests go through the server and every client follows its broadcast.
TEST_P(VideoLayoutE2eTest, EveryClientsStageFollowsTheBroadcastLayout)
{
    ASSERT_TRUE(enter(kLayoutRoom, QStringLiteral("bob"), QStringLiteral("bob-pass")));
    ASSERT_TRUE(pump([&] { return inRoom(); }));
    auto stage = std::make_unique<UIVideoLayoutArea>();
    auto wall = std::make_unique<UIVideosLayoutArea>();
    auto teacher = joinedPeer(kLayoutRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto alice = joinedPeer(kLayoutRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    model->currentUser()->setRoomAdmin(1);
    UIVideoLayoutMenu *menu = UIVideoLayoutMenu::showUnder(VideoLayoutFamily::Stage, nullptr, nullptr);

    // Outside discussion mode a pick asks for the mode with the layout.
    model->currentRoom()->setRoomMode(0);
    menu->clickRow(QStringLiteral("6"));
    ASSERT_TRUE(pump([&] { return !alice->receivedOf(QStringLiteral("changeModeEvent")).isEmpty(); }));
    ASSERT_TRUE(pump([&] { return model->currentRoom()->roomMode() == 1 && stage->cellCount() == 6; }));
    EXPECT_EQ(alice->receivedOf(QStringLiteral("changeModeEvent")).last().get(QStringLiteral("layout")).toString(),
              QStringLiteral("6"));

    // In discussion mode the pick is a layout request; the stage follows when it comes back.
    menu->clickRow(QStringLiteral("9"));
    ASSERT_TRUE(pump([&] { return stage->cellCount() == 9 && stage->layoutBox()->findChild<VideoLayoutGrid *>(); }));
    EXPECT_EQ(stage->selectedLayout()->parentWidget(), stage->layoutBox());
    ASSERT_TRUE(pump([&] { return !teacher->receivedOf(QStringLiteral("changeLayoutEvent")).isEmpty(); }));
    EXPECT_EQ(teacher->receivedOf(QStringLiteral("changeLayoutEvent")).last().get(QStringLiteral("layout")).toString(),
              QStringLiteral("9"));
    EXPECT_EQ(teacher->receivedOf(QStringLiteral("changeLayoutEvent")).last().get(QStringLiteral("operatorID")).toString(),
              QStringLiteral("12"));

    // The presenter's request reaches this client's stage too; a participant's is refused.
    alice->send(layoutRequest(QStringLiteral("changeLayoutEvent"), QStringLiteral("1"), *alice));
    teacher->send(layoutRequest(QStringLiteral("changeLayoutEvent"), QStringLiteral("4"), *teacher));
    ASSERT_TRUE(pump([&] { return stage->cellCount() == 4; }));
    EXPECT_EQ(model->currentRoom()->roomLayout(), QStringLiteral("4"));
    EXPECT_TRUE(std::none_of(alice->received().cbegin(), alice->received().cend(), [](const Value &n) {
        return n.get(QStringLiteral("layout")).toString() == QLatin1String("1");
    }));
    delete menu;
}

// The presenter holds this client's user onto the wall: the server relays it, the user stands in
// the cell his record names and the cell shows his camera from the media engine.
TEST_P(VideoLayoutE2eTest, AUserHeldOntoTheWallStandsInHisCellWithVideo)
{
    platform::media::MediaDevices::setSyntheticDevices({QStringLiteral("Synthetic camera")},
                                                       {QStringLiteral("Synthetic microphone")});
    ASSERT_TRUE(enter(kLayoutRoom, QStringLiteral("bob"), QStringLiteral("bob-pass")));
    ASSERT_TRUE(pump([&] { return inRoom(); }));
    model->setRoomWidth(322 + 640);
    model->setRoomHeight(66 + 480);
    auto wall = std::make_unique<UIVideosLayoutArea>();
    wall->resize(640, 480);
    wall->show();
    auto teacher = joinedPeer(kLayoutRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    // The server gives cells on the wall only while the room shows it.
    teacher->send(layoutRequest(QStringLiteral("changeModeEvent"), QStringLiteral("9"), *teacher, 2));
    ASSERT_TRUE(pump([&] { return model->currentRoom()->roomMode() == 2 && model->currentRoom()->videosLayout() == QLatin1String("9"); }));

    Value held = model->currentUser()->toEventValue();
    held.set(QStringLiteral("videoIndex"), 7);
    Value request = Value::object();
    request.set(QStringLiteral("type"), QStringLiteral("holdUpVideoEvent"));
    request.set(QStringLiteral("red5Type"), QStringLiteral("holdUpVideoEvent"));
    request.set(QStringLiteral("user"), held);
    teacher->send(request);

    VideoLayoutGrid &nine = *wall->selectedLayout();
    ASSERT_TRUE(pump([&] { return nine.getUIVideoListItem(7)->userId() == QLatin1String("12"); }));
    EXPECT_EQ(nine.countVideoUsers(), 1);
    EXPECT_EQ(wall->countVideosUsers(), 1);
    EXPECT_EQ(model->videoList()->size(), 1);
    const VideoView *player = nine.getUIVideoListItem(7)->minVideo();
    ASSERT_TRUE(pump([&] { return player->videoSurface() && player->videoSurface()->picturesShown() > 2; }, 15000));
    wall->removeAllVideosUser();
    wall.reset();
    platform::media::MediaDevices::setBackend(platform::media::MediaDevices::Backend::System);
}
