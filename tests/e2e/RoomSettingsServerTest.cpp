// Room settings through the development server: who may change them, the sender it vouches
// for, the room fields a late arrival finds, and a room password that never reaches the room.
#include "ClassroomFixture.h"
#include "ScriptedPeer.h"
#include "platform/net/NetStream.h"
#include "serverlib/StreamRelay.h"

#include <QSignalSpy>

using platform::Value;

namespace {

// The tests sign their peers in to this one room, because what they check is how a record sent by
// one peer reaches, or fails to reach, the others in it. The value is text, as sign-in takes it,
// not a number.
const QString kSettingsRoom = QStringLiteral("1001");

} // namespace

using RoomSettingsServerTest = ClassroomFixture;

// Refusals come first and acceptances second, with the same record types. Alice's three attempts
// leave nothing in any peer's list to wait for, so they are followed through the server's
// `refused` signal. The teacher's records are then followed through what Alice receives, and the
// lasting result through what Carol is given on joining.
TEST_F(RoomSettingsServerTest, ManagersChangeTheRoomForEverybodyAndLateArrivalsFindIt)
{
    auto teacher = joinedPeer(kSettingsRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto alice = joinedPeer(kSettingsRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));

    // The spy has to exist before the first send, because it records only the signals emitted
    // after it was made. The wait for exactly three then shows that the server has dealt with all
    // of Alice's attempts before the teacher sends the same types, so the later count of one
    // `sysLockEvent` belongs to the teacher alone.
    QSignalSpy refused(server.rooms(), &devserver::RoomApplication::refused);
    alice->send(eventRecord("sysLockEvent", {{"sysLock", 1}}));
    alice->send(eventRecord("monitorEvent", {{"monitoringFlag", 1}}));
    alice->send(eventRecord("editRoomEvent", {{"editType", "approvalChatFlag"}, {"editData", "1"}}));
    ASSERT_TRUE(pump([&] { return refused.size() == 3; }));

    // The operator fields are false on purpose: they claim id 13 and the name Carol on the
    // teacher's connection. The checks below expect id 1 and the name Teacher, so a server that
    // passed the record through unchanged would fail them.
    teacher->send(eventRecord("sysLockEvent", {{"operatorType", "isUser"}, {"operatorID", "13"}, {"operatorName", "Carol"}, {"sysLock", 1}}));
    teacher->send(eventRecord("monitorEvent", {{"operatorType", "isUser"}, {"monitoringFlag", 1}}));
    // The password edit goes before the `approvalChatFlag` edit so that its absence can be tested.
    // If it were relayed, it would reach Alice first, and the first `editRoomEvent` in her list
    // would carry `roomPassword` instead of `approvalChatFlag`.
    teacher->send(eventRecord("editRoomEvent", {{"editType", "roomPassword"}, {"editData", "new-secret"}}));
    teacher->send(eventRecord("editRoomEvent", {{"editType", "approvalChatFlag"}, {"editData", "1"}}));
    // The last of the four records serves as the barrier for the ones before it. Once it has
    // arrived, the lock and monitor events must be in Alice's list too, which the `first()` calls
    // below depend on, since `first()` must not be called on an empty list.
    ASSERT_TRUE(pump([&] { return !alice->receivedOf(QStringLiteral("editRoomEvent")).isEmpty(); }));
    ASSERT_EQ(alice->receivedOf(QStringLiteral("sysLockEvent")).size(), 1);
    const Value lock = alice->receivedOf(QStringLiteral("sysLockEvent")).first();
    // The operator is the connection's account, whatever the record claimed.
    EXPECT_EQ(lock.get(QStringLiteral("operatorName")).stringOr(), QStringLiteral("Teacher"));
    EXPECT_EQ(lock.get(QStringLiteral("operatorID")).stringOr(), QStringLiteral("1"));
    EXPECT_EQ(alice->receivedOf(QStringLiteral("monitorEvent")).first().get(QStringLiteral("operatorType")).stringOr(),
              QStringLiteral("isServer"));
    // The new room password went to nobody.
    const auto edits = alice->receivedOf(QStringLiteral("editRoomEvent"));
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits.first().get(QStringLiteral("editType")).stringOr(), QStringLiteral("approvalChatFlag"));

    auto late = joinedPeer(kSettingsRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    // `first()` is called with no wait, so this relies on `joinedPeer` returning after
    // `loadRoomDataEvent` has come in. The same holds wherever these tests read that event right
    // after a join.
    const Value room = late->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("room"));
    EXPECT_EQ(room.get(QStringLiteral("sysLock")).toNumber(), 1);
    EXPECT_EQ(room.get(QStringLiteral("monitoringFlag")).toNumber(), 1);
    EXPECT_EQ(room.get(QStringLiteral("approvalChatFlag")).toNumber(), 1);
    // The field has to be missing altogether. An empty text would still tell the client that a
    // password field exists, and would not pass as undefined.
    EXPECT_TRUE(room.get(QStringLiteral("roomPassword")).isUndefined());
}

TEST_F(RoomSettingsServerTest, APublishingSwitchIsTheSendersOwnAndLateArrivalsFindIt)
{
    auto alice = joinedPeer(kSettingsRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    auto bob = joinedPeer(kSettingsRoom, QStringLiteral("bob"), QStringLiteral("bob-pass"));
    // The server hands each arrival its own record in the `user` field. Alice's is taken here so
    // that Bob can send a complete and believable record of somebody else, with her id and account
    // in it.
    const Value aliceRecord = alice->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("user"));

    // Bob claims to switch Alice's video off: the switch is Bob's own.
    Value claimed = aliceRecord;
    // In these flags 1 means paused and 0 means sending. The server should take this value from
    // Bob's claim but replace the identity around it, which the three checks on the relayed record
    // test one by one: another id than Alice's, Bob's account, and the flag still 1.
    claimed.set(QStringLiteral("publishVideoFlag"), 1);
    bob->send(eventRecord("publishVideoEvent", {{"user", claimed}}));
    ASSERT_TRUE(pump([&] { return !alice->receivedOf(QStringLiteral("publishVideoEvent")).isEmpty(); }));
    const Value relayed = alice->receivedOf(QStringLiteral("publishVideoEvent")).first().get(QStringLiteral("user"));
    EXPECT_NE(relayed.get(QStringLiteral("id")).stringOr(), aliceRecord.get(QStringLiteral("id")).stringOr());
    EXPECT_EQ(relayed.get(QStringLiteral("account")).stringOr(), QStringLiteral("bob"));
    EXPECT_EQ(relayed.get(QStringLiteral("publishVideoFlag")).toNumber(), 1);
    // The sender hears its own switch back.
    ASSERT_TRUE(pump([&] { return !bob->receivedOf(QStringLiteral("publishVideoEvent")).isEmpty(); }));

    auto late = joinedPeer(kSettingsRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    const Value listed = late->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("roomUserList"));
    // Without this the loop would pass on a list that lacks Bob, because the flag is checked just
    // for the entry that matches his account.
    bool found = false;
    for (const Value &user : listed.items())
        if (user.get(QStringLiteral("account")).stringOr() == QLatin1String("bob")) {
            found = true;
            EXPECT_EQ(user.get(QStringLiteral("publishVideoFlag")).toNumber(), 1);
        }
    EXPECT_TRUE(found);
}

// The ban is followed through its whole life: a refused attempt, the ban, a refused resume, a late
// arrival, the lifting and an accepted resume. The peers' lists of received records are not
// cleared between the steps, so each expected list below is the history since the peer joined and
// grows from step to step.
TEST_F(RoomSettingsServerTest, ARoomWideCameraBanPausesParticipantsRefusesTheirResumeAndLiftsAgain)
{
    auto teacher = joinedPeer(kSettingsRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto alice = joinedPeer(kSettingsRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    auto bob = joinedPeer(kSettingsRoom, QStringLiteral("bob"), QStringLiteral("bob-pass"));     // an assistant
    const Value aliceRecord = alice->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("user"));
    // The publishing flags a peer heard announced for an account, in order.
    const auto flagOf = [](const char *type) {
        // The names are wrapped before they are compared, because `==` on two `const char *` would
        // compare addresses, not text. A type other than `publishVideoEvent` is read as the audio
        // one, so pass just these two event names.
        return QLatin1String(type) == QLatin1String("publishVideoEvent") ? QStringLiteral("publishVideoFlag")
                                                                         : QStringLiteral("publishAudioFlag");
    };
    const auto pausesOf = [&flagOf](ScriptedPeer &peer, const char *type, const QString &account) {
        // Comparing whole lists catches a notice too many as well as one too few. {1, 0} means
        // paused once and then resumed, while an empty list means the peer heard nothing about
        // that account, whatever it heard about others.
        QList<double> flags;
        for (const Value &notice : peer.receivedOf(QString::fromLatin1(type)))
            if (notice.get(QStringLiteral("user")).get(QStringLiteral("account")).stringOr() == account)
                flags.append(notice.get(QStringLiteral("user")).get(flagOf(type)).toNumber());
        return flags;
    };

    // Only a manager may ban.
    QSignalSpy refused(server.rooms(), &devserver::RoomApplication::refused);
    alice->send(eventRecord("limitAllVideoEvent", {{"userID", "11"}, {"limit", 1}}));
    ASSERT_TRUE(pump([&] { return refused.size() == 1; }));

    teacher->send(eventRecord("limitAllVideoEvent", {{"userID", "1"}, {"operatorType", "isServer"}, {"limit", 1}}));
    ASSERT_TRUE(pump([&] { return pausesOf(*teacher, "publishVideoEvent", QStringLiteral("alice")) == QList<double>{1}; }));
    // Alice hears her own pause; the assistant and the presenter keep their cameras.
    ASSERT_TRUE(pump([&] { return pausesOf(*alice, "publishVideoEvent", QStringLiteral("alice")) == QList<double>{1}; }));
    EXPECT_TRUE(pausesOf(*alice, "publishVideoEvent", QStringLiteral("bob")).isEmpty());
    EXPECT_TRUE(pausesOf(*alice, "publishVideoEvent", QStringLiteral("teacher")).isEmpty());
    // The one event is the teacher's. Had Alice's own attempt been relayed before it was refused,
    // there would be two.
    EXPECT_EQ(alice->receivedOf(QStringLiteral("limitAllVideoEvent")).size(), 1);

    // Her resume is refused and reaches nobody else; she alone hears her flag as the room keeps
    // it. Her microphone is hers to switch.
    Value resume = aliceRecord;
    resume.set(QStringLiteral("publishVideoFlag"), 0);
    alice->send(eventRecord("publishVideoEvent", {{"user", resume}}));
    ASSERT_TRUE(pump([&] { return refused.size() == 2; }));
    // The first 1 came with the ban and the second is the answer to her resume. She sent 0 and
    // gets 1 back, so a client that had already switched its own display is put right.
    ASSERT_TRUE(pump([&] { return pausesOf(*alice, "publishVideoEvent", QStringLiteral("alice")) == QList<double>{1, 1}; }));
    Value mute = aliceRecord;
    // The microphone record also carries a video flag of 0, which would undo the ban if the server
    // took the whole record over. It may take just the flag that the event is about, so the
    // relayed record must still show video at 1.
    mute.set(QStringLiteral("publishVideoFlag"), 0);
    mute.set(QStringLiteral("publishAudioFlag"), 1);
    alice->send(eventRecord("publishAudioEvent", {{"user", mute}}));
    ASSERT_TRUE(pump([&] { return pausesOf(*teacher, "publishAudioEvent", QStringLiteral("alice")) == QList<double>{1}; }));
    // Alice sent her resume before the microphone record, and the teacher has the latter by now. A
    // relayed resume would therefore have made this list {1, 0}.
    EXPECT_EQ(pausesOf(*teacher, "publishVideoEvent", QStringLiteral("alice")), QList<double>{1});
    const Value muted = teacher->receivedOf(QStringLiteral("publishAudioEvent")).last().get(QStringLiteral("user"));
    EXPECT_EQ(muted.get(QStringLiteral("publishVideoFlag")).toNumber(), 1);

    // A late arrival finds the ban, is listed paused and hears of its own pause.
    auto late = joinedPeer(kSettingsRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    const Value data = late->receivedOf(QStringLiteral("loadRoomDataEvent")).first();
    EXPECT_EQ(data.get(QStringLiteral("room")).get(QStringLiteral("limitAllVideoFlag")).toNumber(), 1);
    EXPECT_EQ(data.get(QStringLiteral("user")).get(QStringLiteral("publishVideoFlag")).toNumber(), 1);
    ASSERT_TRUE(pump([&] { return pausesOf(*late, "publishVideoEvent", QStringLiteral("carol")) == QList<double>{1}; }));
    for (const Value &user : data.get(QStringLiteral("roomUserList")).items()) {
        const QString account = user.get(QStringLiteral("account")).stringOr();
        const bool paused = account == QLatin1String("alice") || account == QLatin1String("carol");
        // Both directions are tested at once: Alice and Carol must be listed with 1, and the
        // teacher and the assistant Bob must not. The account name is printed on failure, as the
        // loop would not otherwise show which user was wrong.
        EXPECT_EQ(user.get(QStringLiteral("publishVideoFlag")).toNumber() == 1, paused) << qPrintable(account);
    }

    // Lifted: those it paused resume; the room record says so.
    teacher->send(eventRecord("limitAllVideoEvent", {{"userID", "1"}, {"operatorType", "isServer"}, {"limit", 0}}));
    ASSERT_TRUE(pump([&] { return pausesOf(*teacher, "publishVideoEvent", QStringLiteral("alice")) == QList<double>{1, 0}; }));
    // The teacher's list for Carol starts with this 0. Her pause on arrival was told to her but
    // not announced to the teacher, unlike Alice's, whose list already began with 1.
    ASSERT_TRUE(pump([&] { return pausesOf(*teacher, "publishVideoEvent", QStringLiteral("carol")) == QList<double>{0}; }));
    alice->send(eventRecord("publishVideoEvent", {{"user", resume}}));
    // The very record that was refused under the ban is accepted now and adds a second 0, after
    // the one from the lifting. The number of refusals therefore stays at 2 to the end of the
    // test.
    ASSERT_TRUE(pump([&] { return pausesOf(*teacher, "publishVideoEvent", QStringLiteral("alice")) == QList<double>{1, 0, 0}; }));
    auto later = joinedPeer(kSettingsRoom, QStringLiteral("carol"), QStringLiteral("carol-pass"));
    EXPECT_EQ(later->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("room")).get(QStringLiteral("limitAllVideoFlag")).toNumber(), 0);
    EXPECT_EQ(refused.size(), 2);
}

// Two kinds of connection take part. Settings travel over the peers' chat connections, while
// pictures and sound go from Alice's media connection through the server to the teacher's. The
// test switches a setting on the first and looks at what still comes out of the second.
TEST_F(RoomSettingsServerTest, APausedCameraOrMicrophoneReachesNobodyFromTheMomentTheRoomSaysSo)
{
    auto teacher = joinedPeer(kSettingsRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto alice = joinedPeer(kSettingsRoom, QStringLiteral("alice"), QStringLiteral("alice-pass"));
    const Value aliceRecord = alice->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("user"));
    auto *aliceMedia = mediaConnection(*alice);
    auto *teacherMedia = mediaConnection(*teacher);
    ASSERT_TRUE(pump([&] { return aliceMedia->isConnected() && teacherMedia->isConnected(); }));
    const QString camera = server.streamPrefix() + QStringLiteral("11_valice");
    platform::net::NetStream published(aliceMedia);
    published.publish(camera);
    // The stream has to be published before the teacher plays it, and the teacher has to be
    // counted as a player before any media is sent. A live picture sent earlier would go to nobody
    // and leave the first expected list short.
    ASSERT_TRUE(pump([&] { return server.streams()->isPublished(camera); }));
    platform::net::NetStream played(teacherMedia);
    QList<char> pictures;     // the frame type nibble of each picture the teacher got
    int sounds = 0;
    int markers = 0;
    // The frame type is in the upper four bits of the first byte, so 0x12 gives 1 for a key frame
    // and 0x22 gives 2 for an inter frame. The cast to `quint8` keeps the shift unsigned. The body
    // must not be empty, since its first byte is read unchecked.
    QObject::connect(&played, &platform::net::NetStream::videoReceived, alice.get(),
                     [&](quint32, const QByteArray &body) { pictures.append(char(quint8(body.at(0)) >> 4)); });
    QObject::connect(&played, &platform::net::NetStream::audioReceived, alice.get(), [&] { ++sounds; });
    QObject::connect(&played, &platform::net::NetStream::dataReceived, alice.get(), [&](const QString &handler) {
        if (handler == QLatin1String("onMarker"))
            ++markers;
    });
    played.play(camera);
    ASSERT_TRUE(pump([&] { return server.streams()->players().size() == 1; }));

    // Sorenson pictures (a key frame, an inter frame) and Speex sound; a data message after them
    // arrives after whatever of them the server relays.
    quint32 time = 0;
    // A picture that is held back gives no event to wait for, so each batch ends with a marker.
    // When the marker is in, the pictures and sounds counted so far are final and can be compared.
    // The result is false if the marker does not come in time.
    const auto sendThenMark = [&](std::initializer_list<const char *> media) {
        for (const char *kind : media) {
            time += 40;
            if (QLatin1String(kind) == QLatin1String("sound"))
                published.sendAudio(time, QByteArray::fromHex("b20000"));
            else
                published.sendVideo(time, QByteArray::fromHex(QLatin1String(kind) == QLatin1String("key") ? "120000" : "220000"));
        }
        // The target is counted from the markers already received: the first call waits for 1, the
        // second for 2.
        const int expected = markers + 1;
        published.send(QStringLiteral("onMarker"), Value(double(expected)));
        return pump([&] { return markers == expected; });
    };
    ASSERT_TRUE(sendThenMark({"key", "sound"}));
    EXPECT_EQ(pictures, QList<char>{1});
    EXPECT_EQ(sounds, 1);

    // The room bans cameras: Alice's pictures stop at once, her sound goes on; her resume is
    // refused and changes nothing.
    QSignalSpy refused(server.rooms(), &devserver::RoomApplication::refused);
    teacher->send(eventRecord("limitAllVideoEvent", {{"userID", "1"}, {"operatorType", "isServer"}, {"limit", 1}}));
    // The notice on the teacher's chat connection is the moment from which nothing may pass. Media
    // runs over another connection with no order between the two, so a picture sent without this
    // wait could reach the server ahead of the ban.
    ASSERT_TRUE(pump([&] { return teacher->receivedOf(QStringLiteral("publishVideoEvent")).size() == 1; }));
    ASSERT_TRUE(sendThenMark({"key", "inter", "sound"}));
    Value resume = aliceRecord;
    resume.set(QStringLiteral("publishVideoFlag"), 0);
    alice->send(eventRecord("publishVideoEvent", {{"user", resume}}));
    ASSERT_TRUE(pump([&] { return refused.size() == 1; }));
    ASSERT_TRUE(sendThenMark({"key", "sound"}));
    EXPECT_EQ(pictures, QList<char>{1});
    // Sound was 1 before the ban, and the two batches since then added one each. Both batches also
    // held a key frame, which shows that a key frame alone does not reopen a paused camera, nor
    // does a refused resume.
    EXPECT_EQ(sounds, 3);

    // She mutes her microphone herself: her sound stops too.
    Value mute = aliceRecord;
    mute.set(QStringLiteral("publishVideoFlag"), 1);
    mute.set(QStringLiteral("publishAudioFlag"), 1);
    alice->send(eventRecord("publishAudioEvent", {{"user", mute}}));
    ASSERT_TRUE(pump([&] { return teacher->receivedOf(QStringLiteral("publishAudioEvent")).size() == 1; }));
    ASSERT_TRUE(sendThenMark({"sound"}));
    EXPECT_EQ(sounds, 3);

    // The ban is lifted: her pictures flow again from the next key frame on (those before it
    // refer to pictures the teacher never got); her microphone stays muted.
    teacher->send(eventRecord("limitAllVideoEvent", {{"userID", "1"}, {"operatorType", "isServer"}, {"limit", 0}}));
    // The second notice is the lifting. The first was the pause, and the refused resume between
    // them did not reach the teacher.
    ASSERT_TRUE(pump([&] { return teacher->receivedOf(QStringLiteral("publishVideoEvent")).size() == 2; }));
    ASSERT_TRUE(sendThenMark({"inter", "key", "inter", "sound"}));
    // The first 1 is from before the ban. Of the last batch the leading inter frame is dropped,
    // the key frame adds 1 and the inter frame after it adds 2, while the sound is held back by
    // the mute.
    EXPECT_EQ(pictures, (QList<char>{1, 1, 2}));
    EXPECT_EQ(sounds, 3);
}

// The panel the class shows (the room record's `currentNavigator`) is the one a late arrival
// opens the room on: the room's sound file brings the player, the presenter's synchronised
// choice another panel, the file's end the whiteboards. An assistant's choice, which no client
// follows, leaves it.
TEST_F(RoomSettingsServerTest, LateArrivalsFindThePanelTheClassShows)
{
    auto teacher = joinedPeer(kSettingsRoom, QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    auto bob = joinedPeer(kSettingsRoom, QStringLiteral("bob"), QStringLiteral("bob-pass"));     // an assistant
    const auto sent = [&](ScriptedPeer &from, const Value &record) {
        const QString type = record.get(QStringLiteral("red5Type")).stringOr();
        // The count is taken before sending because types repeat: with a second
        // `synchOperateEvent`, merely finding one in the list would prove nothing. The teacher is
        // the observer whoever sends, so this also relies on the teacher's own records coming back
        // to it.
        const qsizetype before = teacher->receivedOf(type).size();
        from.send(record);
        return pump([&] { return teacher->receivedOf(type).size() > before; });
    };
    const auto panelFoundBy = [&](const QString &account) {
        // A fresh peer is needed for every look, since the panel is read from what the server
        // sends on joining. It goes out of scope on return, so Alice's account can be used again
        // later. The password is built from the account name, as in "alice-pass".
        auto late = joinedPeer(kSettingsRoom, account, account + QStringLiteral("-pass"));
        return late->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("room"))
            .get(QStringLiteral("currentNavigator")).stringOr();
    };
    const auto panelChoice = [](const char *code, const char *senderId) {
        return eventRecord("synchOperateEvent", {{"operateCode", code}, {"operateObj", Value::object()}, {"operateUserID", senderId}});
    };
    Value sound = Value::object();
    for (const auto &[field, value] : {std::pair{"id", "900001"}, std::pair{"fileName", "listening-exercise.mp3"},
                                       std::pair{"fileType", "mp3"}, std::pair{"userID", "0"}})
        sound.set(QString::fromLatin1(field), QString::fromLatin1(value));

    ASSERT_TRUE(sent(*teacher, eventRecord("synchEvent", {{"synch", 1}})));
    ASSERT_TRUE(sent(*teacher, eventRecord("addCurrentShareFileEvent", {{"shareFile", sound}})));
    // `sent` waits until the teacher has Bob's choice, so the server has handled it by the time
    // Alice joins. She must still find `selectPlayer`, which shows that the choice was relayed but
    // not kept.
    ASSERT_TRUE(sent(*bob, panelChoice("selectWhiteBoard", "12")));
    EXPECT_EQ(panelFoundBy(QStringLiteral("alice")), QStringLiteral("selectPlayer"));

    ASSERT_TRUE(sent(*teacher, panelChoice("selectHandwrite", "1")));
    EXPECT_EQ(panelFoundBy(QStringLiteral("carol")), QStringLiteral("selectHandwrite"));

    ASSERT_TRUE(sent(*teacher, eventRecord("removeCurrentShareFileEvent", {{"shareFile", Value::null()}})));
    // The panel before this was `selectHandwrite`, so `selectWhiteBoard` can come just from the
    // removal of the file, not from a choice that was left standing.
    EXPECT_EQ(panelFoundBy(QStringLiteral("alice")), QStringLiteral("selectWhiteBoard"));
}
