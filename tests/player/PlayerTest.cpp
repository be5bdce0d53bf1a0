// The shared-media player's page, window and volume pop-up against a scripted media engine: which
// files reach the player, what each address opens as, the controls, what the window shows of
// the model, and the one report of an unreadable file. Pictures in English and Chinese.

#include "app/Lang.h"
#include "command/handler/OnlineNotifyHanderCommand.h"
#include "command/handler/SynchOperateHandlerCommand.h"
#include "event/BaseRed5Event.h"
#include "event/SynchOperateEvent.h"
#include "common/VideoImageButton.h"
#include "model/ChatView.h"
#include "model/ModelNeighbours.h"
#include "model/PlayerProgress.h"
#include "model/QvliveModelLocator.h"
#include "platform/media/MediaFilePlayer.h"
#include "platform/media/MediaPlayback.h"
#include "player/PlayerWindow.h"
#include "player/UIVolumeVSlider.h"
#include "platform/media/VideoSurface.h"
#include "skins/AppStyleSheet.h"
#include "skins/QVHSlider.h"
#include "skins/QVVSlider.h"
#include "skins/SkinButton.h"
#include "viewkit/ClickLabel.h"
#include "view/player/UIDibblingWin.h"
#include "view/player/UIPlayer.h"
#include "vo/Room.h"
#include "vo/ShareFile.h"
#include "vo/User.h"

#include "support/GeneratedVideo.h"
#include "support/ModelFixture.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "support/SourceTree.h"
#include "support/WaitUntil.h"

#include "LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>

#include <gmock/gmock.h>

using platform::media::MediaElement;
using platform::media::MediaPlayback;

namespace {

// A media engine that does what it is told at once and reports as the test scripts it.
class ScriptedMedia : public MediaPlayback
{
public:
    void setMediaElement(const std::optional<MediaElement> &element) override { elements.append(element); }
    std::optional<MediaElement> mediaElement() const override { return elements.isEmpty() ? std::nullopt : elements.last(); }
    void setAutoPlay(bool) override {}
    void setLoop(bool on) override { looping = on; }
    void setMuted(bool on) override { muted = on; }
    void setVolume(double value) override { volume = value; }
    void play() override { calls << QStringLiteral("play"); }
    void pause() override { calls << QStringLiteral("pause"); }
    void seek(double seconds) override { seeks << seconds; }
    QString state() const override { return m_state; }
    bool canPlay() const override { return playable; }
    bool canSeek() const override { return seekable; }
    bool temporal() const override { return true; }
    double duration() const override { return 100; }
    double currentTime() const override { return time; }
    double bytesLoaded() const override { return 0; }
    double bytesTotal() const override { return 0; }

    void report(const QString &state)
    {
        m_state = state;
        Q_EMIT stateChanged(state);
    }

    QList<std::optional<MediaElement>> elements;
    QStringList calls;
    QList<double> seeks;
    double time = 0;
    bool playable = true;
    bool seekable = true;
    bool looping = false;
    bool muted = false;
    double volume = -1;

private:
    QString m_state;
};

// The chat panel as the model sees it: counts the lines it is given.
struct CountingChat : QWidget, ChatView
{
    int lines = 0;
    void appendMessageLine(const Message &, const QTextCharFormat &, int) override { ++lines; }
    void appendLine(QWidget *line) override
    {
        line->setParent(this);
        ++lines;
    }
    int lineCount() const override { return lines; }
    QWidget *lineAt(int) const override { return nullptr; }
    void removeLineAt(int) override {}
};

// A left click at `at` in `widget`, delivered to it as the pointer would.
void click(QWidget *widget, QPoint at = QPoint(2, 2))
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(widget, &release);
}

std::shared_ptr<ShareFile> fileOf(const QString &type, const QString &url)
{
    auto file = std::make_shared<ShareFile>();
    file->setFileType(type);
    file->setUrl(url);
    return file;
}

} // namespace

class PlayerTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        self = std::make_shared<User>();
        self->setId(QStringLiteral("u1"));
        self->setUserType(QStringLiteral("isServer"));
        self->setRoomAdmin(1);
        model->setCurrentUser(self);
        model->setPlayerWidth(400);
        model->setPlayerHeight(370);
    }

    // A player window on the scripted engine.
    PlayerWindow *makeWindow()
    {
        media = new ScriptedMedia;
        window = std::make_unique<PlayerWindow>(nullptr, media);
        window->resize(400, 370);
        return window.get();
    }

    // A participant's player window in a room whose synchronisation is on, led by its
    // presenter "t1", with another participant "u2".
    std::shared_ptr<Room> followTheRoom()
    {
        makeWindow();
        self->setUserType(QStringLiteral("isUser"));
        self->setRoomAdmin(0);
        auto room = std::make_shared<Room>();
        room->setSynch(1);
        model->setCurrentRoom(room);
        for (const auto &[id, type] : {std::pair{"t1", "isServer"}, std::pair{"u2", "isUser"}}) {
            platform::Value user = platform::Value::object();
            user.set(QStringLiteral("id"), QString::fromLatin1(id));
            user.set(QStringLiteral("userType"), QString::fromLatin1(type));
            model->userList()->append(user);
        }
        return room;
    }

    // A synchronised operation as the room relays it.
    static void receiveOperation(const char *sender, const char *code, const platform::Value &record)
    {
        platform::Value operation = platform::Value::object();
        operation.set(QStringLiteral("operateUserID"), QString::fromLatin1(sender));
        operation.set(QStringLiteral("operateCode"), QString::fromLatin1(code));
        operation.set(QStringLiteral("operateObj"), record);
        SynchOperateHandlerCommand().execute(std::make_shared<BaseRed5Event>(QStringLiteral("synchOperateHandlerEvent"), operation));
    }

    std::shared_ptr<User> self;
    ScriptedMedia *media = nullptr;
    std::unique_ptr<PlayerWindow> window;
};

TEST_F(PlayerTest, EachAddressOpensAsItsKindOfElement)
{
    using K = MediaElement::Kind;
    const struct {
        const char *url;
        K kind;
        bool stream;
        bool live;
    } cases[] = {
        {"rtmp://host/app/lecture", K::Video, true, true},
        {"rtmp://host/app/lecture.mp4", K::Video, true, false},
        {"rtmpt://host/app/lecture.mp4", K::Video, true, false},
        {"RTMP://host/app/lecture", K::Video, false, false},      // capitals: no stream
        {"http://h/a/photo.PNG", K::Image, false, false},
        {"http://h/a/photo.gif", K::Image, false, false},
        {"http://h/a/clip.swf", K::Movie, false, false},
        {"http://h/a/song.mp3", K::Audio, false, false},
        {"http://h/a/song.wav", K::Audio, false, false},
        {"http://h/a/song.mp3?x=1", K::Video, false, false},      // the query hides the extension
        {"http://h/a/talk.f4m", K::Manifest, false, false},
        {"nodot", K::Video, false, false},
    };
    for (const auto &c : cases) {
        const MediaElement element = PlayerWindow::elementFor(QString::fromLatin1(c.url));
        EXPECT_EQ(element.kind, c.kind) << c.url;
        EXPECT_EQ(element.stream, c.stream) << c.url;
        EXPECT_EQ(element.live, c.live) << c.url;
        EXPECT_EQ(element.url, QString::fromLatin1(c.url));
    }
}

TEST_F(PlayerTest, OnlyAnMp3FileReachesThePlayer)
{
    UIPlayer page;
    page.resize(800, 600);
    auto *engine = new ScriptedMedia;
    // The page's own window gets the scripted engine in place of its real one.
    model->setMediaPlayer(engine);
    engine->setParent(&page);
    const struct {
        std::shared_ptr<ShareFile> file;
        int page;
        bool mp3;
    } cases[] = {
        {nullptr, 1, false},
        {fileOf(QStringLiteral("jpg"), QStringLiteral("http://h/a.jpg")), 1, false},
        {fileOf(QStringLiteral("MP3"), QStringLiteral("http://h/b.MP3")), 1, false},
        {fileOf(QStringLiteral("mp3"), QStringLiteral("http://h/c.mp3")), 0, true},
        {fileOf(QStringLiteral("pdf"), QStringLiteral("http://h/d.pdf")), 1, false},
    };
    for (const auto &c : cases) {
        const QString before = model->playerUrl();
        model->setCurrentShareFile(c.file);
        EXPECT_EQ(page.boxStack()->currentIndex(), c.page) << (c.file ? c.file->fileType().toStdString() : "none");
        EXPECT_EQ(page.mp3Flag(), c.mp3);
        if (c.mp3) {
            EXPECT_EQ(model->playerUrl(), c.file->url());
            EXPECT_EQ(model->startBufferTime(), model->startInitBufferTime());
            EXPECT_EQ(page.playerWindow()->height(), int(model->playerControlHeight()));
        } else {
            EXPECT_EQ(model->playerUrl(), before);       // nothing else is loaded
        }
    }
}

TEST_F(PlayerTest, ThePlayButtonHidesOnlyForPlainUsersWhenSharingIsLimited)
{
    QHash<QString, QString> config;
    ModelNeighbours::configLookup = [&config](const QString &key) { return config.value(key); };
    UIPlayer page;
    const struct {
        const char *limit;
        double roomAdmin;
        bool shown;
    } cases[] = {{"1", 0, false}, {"1", 1, true}, {"0", 0, true}, {"", 0, true}};
    for (const auto &c : cases) {
        config[QStringLiteral("limitShareFile")] = QString::fromLatin1(c.limit);
        auto user = std::make_shared<User>();
        user->setRoomAdmin(c.roomAdmin);
        model->setCurrentUser(user);
        EXPECT_EQ(!page.btnPlay()->isHidden(), c.shown) << c.limit << " " << c.roomAdmin;
    }
    // The right given and withdrawn on the same record, as the room's handlers do it.
    config[QStringLiteral("limitShareFile")] = QStringLiteral("1");
    auto user = std::make_shared<User>();
    model->setCurrentUser(user);
    for (const double roomAdmin : {0.0, 1.0, 0.0}) {
        user->setRoomAdmin(roomAdmin);
        EXPECT_EQ(!page.btnPlay()->isHidden(), roomAdmin != 0) << roomAdmin;
    }
    ModelNeighbours::reset();
}

TEST_F(PlayerTest, SeekStepsPlayAndLoopActOnTheEngineOnlyWhenItCan)
{
    makeWindow();
    model->setTotalPlayTime(100);
    const struct {
        bool forward;
        double at;
        double target;
    } steps[] = {{false, 25, 5}, {false, 20, 0}, {false, 5, 0}, {true, 50, 70}, {true, 80, 100}, {true, 85, 100}};
    for (const auto &s : steps) {
        model->setCurrentPlayTime(s.at);
        media->seeks.clear();
        s.forward ? window->frontSeek() : window->backSeek();
        ASSERT_EQ(media->seeks.size(), 1);
        EXPECT_EQ(media->seeks.first(), s.target) << s.at;
    }
    media->seekable = false;
    media->seeks.clear();
    window->frontSeek();
    window->backSeek();
    EXPECT_TRUE(media->seeks.isEmpty());

    // Play and pause, repeated to the room only while synchronising.
    auto synch = capture(QStringLiteral("synchOperateEvent"));
    media->calls.clear();
    window->play();
    model->setPlayerFlag(true);
    window->play();
    EXPECT_EQ(media->calls, (QStringList{QStringLiteral("play"), QStringLiteral("pause")}));
    EXPECT_TRUE(synch->isEmpty());
    model->setCbSynchOperate(true);
    window->play();
    ASSERT_EQ(synch->size(), 1);
    media->playable = false;
    window->play();
    EXPECT_EQ(synch->size(), 1);
    EXPECT_EQ(media->calls.size(), 3);

    window->loop();
    EXPECT_TRUE(model->loopPlay());
    EXPECT_TRUE(media->looping);
    EXPECT_EQ(window->myDataTipFormatter(3725.4), QStringLiteral("62:05"));
}

// The presenter's pause and play, as the room relays them with his synchronisation on, reach the
// player of a client that follows him; a participant's do not, nor anybody's while the room does
// not follow, and none is sent on.
TEST_F(PlayerTest, ThePlayerPausesAndPlaysWithTheRoomsLeaderOnly)
{
    const auto room = followTheRoom();
    model->setCbSynchOperate(true);
    const auto sent = capture(QStringLiteral("synchOperateEvent"));
    const auto receive = [](const char *sender, const char *code) { receiveOperation(sender, code, platform::Value::object()); };
    const struct {
        const char *sender;
        const char *code;
        double synch;
        const char *call;
    } cases[] = {
        {"t1", "pausePlayer", 1, "pause"},
        {"t1", "playPlayer", 1, "play"},
        {"u2", "pausePlayer", 1, nullptr},
        {"nobody", "pausePlayer", 1, nullptr},
        {"t1", "pausePlayer", 0, nullptr},
        {"u1", "pausePlayer", 1, nullptr},   // the own echo
    };
    for (const auto &c : cases) {
        room->setSynch(c.synch);
        media->calls.clear();
        receive(c.sender, c.code);
        EXPECT_EQ(media->calls, c.call ? QStringList{QString::fromLatin1(c.call)} : QStringList()) << c.sender << " " << c.code;
    }
    EXPECT_TRUE(sent->isEmpty());
    // A file that cannot play yet is left alone.
    room->setSynch(1);
    media->playable = false;
    media->calls.clear();
    receive("t1", "playPlayer");
    EXPECT_TRUE(media->calls.isEmpty());
}

// The leader's seek, pause and play carry his place to the room: the seek steps, a click on the
// seek bar (once, where it ended) and the play button; the on-demand twin and a client that does
// not lead send nothing.
TEST_F(PlayerTest, TheLeadersSeekPauseAndPlayCarryHisPlace)
{
    makeWindow();
    window->show();
    model->setTotalPlayTime(100);
    const auto sent = capture(QStringLiteral("synchOperateEvent"));
    const auto last = [&sent] {
        const auto &event = static_cast<const SynchOperateEvent &>(*sent->last());
        return std::pair{event.operateCode, event.operateObj.get(QStringLiteral("playTime"))};
    };
    model->setCbSynchOperate(true);

    model->setCurrentPlayTime(25);
    window->backSeek();
    ASSERT_EQ(sent->size(), 1);
    EXPECT_EQ(last(), (std::pair{QStringLiteral("seekPlayer"), platform::Value(5.0)}));
    window->frontSeek();
    EXPECT_EQ(last(), (std::pair{QStringLiteral("seekPlayer"), platform::Value(45.0)}));

    media->time = 7.5;
    window->play();
    EXPECT_EQ(last(), (std::pair{QStringLiteral("playPlayer"), platform::Value(7.5)}));
    model->setPlayerFlag(true);
    window->play();
    EXPECT_EQ(last(), (std::pair{QStringLiteral("pausePlayer"), platform::Value(7.5)}));

    // A click on the bar three quarters along: the media goes there, and the room hears it once.
    window->seekBar()->validateNow();
    SkinButton *track = window->seekBar()->track();
    ASSERT_TRUE(track);
    media->seeks.clear();
    const qsizetype before = sent->size();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(track->width() * 0.75, track->height() / 2.0),
                      track->mapToGlobal(QPointF(track->width() * 0.75, track->height() / 2.0)), Qt::LeftButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(track, &press);
    ASSERT_EQ(media->seeks.size(), 1);
    EXPECT_GT(media->seeks.first(), 50);
    ASSERT_EQ(sent->size(), before + 1);
    EXPECT_EQ(last(), (std::pair{QStringLiteral("seekPlayer"), platform::Value(media->seeks.first())}));
    // The thumb pressed and let go where it was seeks nowhere, for the room either.
    SkinButton *thumb = window->seekBar()->thumb();
    ASSERT_TRUE(thumb);
    const QPointF grip(thumb->width() / 2.0, thumb->height() / 2.0);
    QMouseEvent hold(QEvent::MouseButtonPress, grip, thumb->mapToGlobal(grip), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(thumb, &hold);
    QMouseEvent letGo(QEvent::MouseButtonRelease, grip, thumb->mapToGlobal(grip), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(thumb, &letGo);
    EXPECT_EQ(sent->size(), before + 1);

    // Without the synchronisation, and where the media cannot seek, nothing goes out.
    model->setCbSynchOperate(false);
    window->backSeek();
    media->seekable = false;
    model->setCbSynchOperate(true);
    window->frontSeek();
    EXPECT_EQ(sent->size(), before + 1);
}

// Every player of the room starts a file when it has loaded it, and who comes in opens it from
// its start: the leader's player tells the room its place when it starts the file and on every
// arrival but its own, while it leads; a follower whose file cannot play yet does the
// leader's pause or play there once it can, unless another file came in between.
TEST_F(PlayerTest, AnArrivalHearsTheLeadersPlaceAndFollowsItOnceTheFileCanPlay)
{
    makeWindow();
    const auto sent = capture(QStringLiteral("synchOperateEvent"));
    const auto arrives = [](const char *id) {
        platform::Value user = platform::Value::object();
        user.set(QStringLiteral("id"), QString::fromLatin1(id));
        user.set(QStringLiteral("userType"), QStringLiteral("isUser"));
        platform::Value data = platform::Value::object();
        data.set(QStringLiteral("user"), user);
        OnlineNotifyHanderCommand().execute(std::make_shared<BaseRed5Event>(QStringLiteral("onlineNotifyHandlerEvent"), data));
    };
    model->setCurrentShareFile(fileOf(QStringLiteral("mp3"), QStringLiteral("http://files/a.mp3")));
    window->setMediaElement(MediaElement{MediaElement::Kind::Audio, QStringLiteral("http://files/a.mp3")});
    model->setCbSynchOperate(true);
    // Each player starts the new file once it has loaded it: the leader's tells its place then,
    // once.
    media->time = 0.2;
    media->report(QStringLiteral("playing"));
    media->report(QStringLiteral("paused"));
    media->report(QStringLiteral("playing"));
    ASSERT_EQ(sent->size(), 1);
    EXPECT_EQ(static_cast<const SynchOperateEvent &>(*sent->last()).operateObj.get(QStringLiteral("playTime")).toNumber(), 0.2);
    media->time = 9;
    arrives("u9");
    ASSERT_EQ(sent->size(), 2);
    const auto &told = static_cast<const SynchOperateEvent &>(*sent->last());
    EXPECT_EQ(told.operateCode, QStringLiteral("playPlayer"));
    EXPECT_EQ(told.operateObj.get(QStringLiteral("playTime")).toNumber(), 9);
    model->setPlayerFlag(false);
    arrives("u9");
    ASSERT_EQ(sent->size(), 3);
    EXPECT_EQ(static_cast<const SynchOperateEvent &>(*sent->last()).operateCode, QStringLiteral("pausePlayer"));
    arrives("u1");      // the own entry
    model->setCbSynchOperate(false);
    arrives("u9");      // not leading
    EXPECT_EQ(sent->size(), 3);

    followTheRoom();
    window->setMediaElement(MediaElement{MediaElement::Kind::Audio, QStringLiteral("http://files/a.mp3")});
    media->playable = false;
    platform::Value place = platform::Value::object();
    place.set(QStringLiteral("playTime"), 12.0);
    receiveOperation("t1", "pausePlayer", place);
    EXPECT_TRUE(media->calls.isEmpty());
    media->playable = true;
    Q_EMIT media->capabilityChanged();
    EXPECT_EQ(media->calls, QStringList{QStringLiteral("pause")});
    EXPECT_EQ(media->seeks, QList<double>{12});
    Q_EMIT media->capabilityChanged();
    EXPECT_EQ(media->calls.size(), 1) << "done once";

    // A play heard while the player cannot play yet, then `file` shown and ready to play.
    const auto playHeardBefore = [&](const QString &file) {
        media->playable = false;
        receiveOperation("t1", "playPlayer", place);
        window->setMediaElement(MediaElement{MediaElement::Kind::Audio, file});
        media->playable = true;
        Q_EMIT media->capabilityChanged();
    };
    media->calls.clear();
    playHeardBefore(QStringLiteral("http://files/b.mp3"));
    EXPECT_TRUE(media->calls.isEmpty()) << "a follow for the file before";

    // One heard before the player has any element (an arrival still opening the room's file)
    // waits for the element that comes next.
    window->setMediaElement(std::nullopt);
    media->seeks.clear();
    playHeardBefore(QStringLiteral("http://files/a.mp3"));
    EXPECT_EQ(media->calls, QStringList{QStringLiteral("play")});
    ASSERT_EQ(media->seeks.size(), 1);
    EXPECT_GE(media->seeks.first(), 12.0);
}

// A follower goes to the leader's place with his pause, play and seek when the record names it,
// and pauses or plays where it is with a record that names none (a server need not name it); a
// place that is only the trip's delay away is not sought.
TEST_F(PlayerTest, AFollowerGoesToTheLeadersPlaceWhenTheRecordNamesIt)
{
    followTheRoom();
    const platform::Value none;
    const struct {
        const char *code;
        platform::Value place;   // undefined: no field
        bool seekable;
        QList<double> seeks;
        QStringList calls;
    } cases[] = {
        {"pausePlayer", none, true, {}, {"pause"}},
        {"playPlayer", none, true, {}, {"play"}},
        {"pausePlayer", platform::Value(12.0), true, {12}, {"pause"}},
        {"playPlayer", platform::Value(12.0), true, {12}, {"play"}},
        {"playPlayer", platform::Value(3.3), true, {}, {"play"}},          // 0.3 s from here
        {"pausePlayer", platform::Value(12.0), false, {}, {"pause"}},
        {"seekPlayer", platform::Value(40.0), true, {40}, {}},
        {"seekPlayer", platform::Value(0.0), true, {0}, {}},
        {"seekPlayer", none, true, {}, {}},
        {"seekPlayer", platform::Value(QStringLiteral("soon")), true, {}, {}},
        {"seekPlayer", platform::Value(40.0), false, {}, {}},
    };
    media->time = 3;
    for (const auto &c : cases) {
        platform::Value place = platform::Value::object();
        if (!c.place.isUndefined())
            place.set(QStringLiteral("playTime"), c.place);
        media->seekable = c.seekable;
        media->seeks.clear();
        media->calls.clear();
        receiveOperation("t1", c.code, place);
        // Element by element: Qt's == of an emptied list and an empty one hands memcmp a null
        // pointer.
        EXPECT_THAT(media->seeks, ::testing::ElementsAreArray(c.seeks)) << c.code << " " << c.place.toNumber();
        EXPECT_EQ(media->calls, c.calls) << c.code << " " << c.place.toNumber();
    }
    // No record at all (null) plays where the player is, and seeks nowhere.
    media->seekable = true;
    media->seeks.clear();
    media->calls.clear();
    receiveOperation("t1", "playPlayer", platform::Value::null());
    receiveOperation("t1", "seekPlayer", platform::Value::null());
    EXPECT_TRUE(media->seeks.isEmpty());
    EXPECT_EQ(media->calls, QStringList{QStringLiteral("play")});
}

TEST_F(PlayerTest, TheWindowShowsTheModel)
{
    makeWindow();
    model->setCurrentPlayTime(75);
    model->setTotalPlayTime(3725);
    EXPECT_EQ(window->currentTimeLabel()->text(), QStringLiteral("01:15"));
    EXPECT_EQ(window->totalTimeLabel()->text(), QStringLiteral("01:02:05"));

    const struct {
        bool muted;
        double volume;
        int covered;
    } gauges[] = {{true, 1, 8}, {false, 1, 0}, {false, 0.25, 6}, {false, 0.5, 4}};
    for (const auto &g : gauges) {
        model->setPlayerMutedFlag(g.muted);
        model->setPlayerVolume(g.volume);
        EXPECT_EQ(window->volumeCover()->width(), g.covered) << g.muted << " " << g.volume;
    }

    // The close cell: administrators, and the holder of the microphone while holding it.
    auto user = std::make_shared<User>();
    user->setId(QStringLiteral("u7"));
    model->setCurrentUser(user);
    EXPECT_TRUE(window->closeCell()->isHidden());
    model->setCurrentMicUser(user);
    EXPECT_FALSE(window->closeCell()->isHidden());
    model->setCurrentMicUser(nullptr);
    user->setRoomAdmin(1);
    model->setCurrentUser(nullptr);
    model->setCurrentUser(user);
    EXPECT_FALSE(window->closeCell()->isHidden());

    model->setUserParameter(QStringLiteral("buffer"));
    model->setBytesTotal(1000);
    model->setBytesLoaded(500);
    model->setBytesPlayed(200);
    EXPECT_FALSE(window->bytesLabel()->isHidden());
    EXPECT_EQ(window->bytesLabel()->text(), QStringLiteral("total:1000 loaded:500 played:200"));

    // The player is handed sound files alone: no full-screen cell on any platform.
    for (const char *platform : {"0", "1", "2", "3"}) {
        model->setCurrentPlatform(QString::fromLatin1(platform));
        EXPECT_TRUE(window->fullBox()->isHidden()) << platform;
    }

    // Sizes: 640 x 550 gives a 640 x 480 media area and a 608-pixel track; half loaded, 299.
    model->setPlayerWidth(640);
    model->setPlayerHeight(550);
    model->setBytesTotal(1000000);
    model->setBytesLoaded(500000);
    window->resetSizeVideo();
    EXPECT_EQ(window->mediaContainer()->size(), QSize(640, 480));
    EXPECT_EQ(model->bufferContainerWidth(), 608);
    EXPECT_EQ(model->bufferRectWidth(), 299);
}

TEST_F(PlayerTest, RightsChangedOnTheSameRecordsMoveTheCloseCell)
{
    makeWindow();
    auto user = std::make_shared<User>();
    user->setId(QStringLiteral("u7"));
    auto speaker = std::make_shared<User>();
    speaker->setId(QStringLiteral("u8"));
    model->setCurrentUser(user);
    model->setCurrentMicUser(speaker);
    const struct {
        double roomAdmin;
        const char *speakerId;
        bool shown;
    } steps[] = {{0, "u8", false}, {1, "u8", true}, {0, "u8", false}, {0, "u7", true}, {0, "u9", false}};
    for (const auto &step : steps) {
        user->setRoomAdmin(step.roomAdmin);
        speaker->setId(QString::fromLatin1(step.speakerId));
        EXPECT_EQ(!window->closeCell()->isHidden(), step.shown) << step.roomAdmin << " " << step.speakerId;
    }
    // The user's own id changing to the speaker's counts as well.
    user->setId(QStringLiteral("u9"));
    EXPECT_FALSE(window->closeCell()->isHidden());
}

TEST_F(PlayerTest, TheBufferingNoticeShowsOnlyDuringAWaitInBothPlayers)
{
    for (const PlayerRoles *roles : {&PlayerRoles::shared(), &PlayerRoles::onDemand()}) {
        SCOPED_TRACE(roles->objectName);
        PlayerWindowLayout layout(*roles);
        layout.show();
        EXPECT_TRUE(layout.bufferingLabel()->isHidden());
        EXPECT_TRUE(layout.loadingPlayer()->isHidden());

        // One watcher follows the countdown: one second into a wait it shows and pauses, at 0 it
        // hides and plays.
        auto *engine = new ScriptedMedia;
        engine->setParent(&layout);
        layout.attachEngine(engine);
        const QString countdown = QString::fromLatin1(roles->startBufferTime);
        const struct {
            int value;
            bool shown;
            const char *call;
        } steps[] = {{20, false, nullptr}, {19, true, "pause"}, {18, true, nullptr}, {0, false, "play"}};
        for (const auto &step : steps) {
            engine->calls.clear();
            model->setPropertyValue(countdown, step.value);
            EXPECT_EQ(!layout.bufferingLabel()->isHidden(), step.shown) << step.value;
            EXPECT_EQ(layout.loadingPlayer()->isVisible(), step.shown) << step.value;
            EXPECT_EQ(engine->calls, step.call ? QStringList{QString::fromLatin1(step.call)} : QStringList()) << step.value;
        }

        // A wait of the progress rule drives it: the engine's load report starts one.
        layout.progress()->startFile(QStringLiteral("http://h/a.mp3"), 1);
        Q_EMIT engine->durationChanged(100);
        Q_EMIT engine->bytesTotalChanged(10'000'000);
        Q_EMIT engine->bytesLoadedChanged(5'000'000);
        Q_EMIT engine->currentTimeChanged(10);
        Q_EMIT engine->bytesLoadedChanged(1'050'000);
        ASSERT_TRUE(layout.progress()->isWaiting());
        clock.advance(1000);
        EXPECT_EQ(model->propertyValue(countdown).toInt(), 19);
        EXPECT_FALSE(layout.bufferingLabel()->isHidden());
        layout.progress()->detach();
        EXPECT_TRUE(layout.bufferingLabel()->isHidden());
    }
}

TEST_F(PlayerTest, TheLoudspeakerMutesAndTheRestOfTheVolumeCellOpensThePopUp)
{
    for (const PlayerRoles *roles : {&PlayerRoles::shared(), &PlayerRoles::onDemand()}) {
        SCOPED_TRACE(roles->objectName);
        PlayerWindowLayout layout(*roles);
        auto *engine = new ScriptedMedia;
        engine->setParent(&layout);
        layout.attachEngine(engine);
        layout.resize(400, 80);
        layout.show();
        const QString muted = QString::fromLatin1(roles->muted);
        click(layout.speaker());
        EXPECT_TRUE(model->propertyValue(muted).toBool());
        EXPECT_TRUE(engine->muted);
        EXPECT_FALSE(model->propertyValue(QString::fromLatin1(roles->volumePopup)).value<qvlive::ViewRef>());
        click(layout.speaker());
        EXPECT_FALSE(model->propertyValue(muted).toBool());
        EXPECT_FALSE(engine->muted);

        click(layout.volumeButton(), QPoint(layout.volumeButton()->width() - 2, 5));
        const auto popup = model->propertyValue(QString::fromLatin1(roles->volumePopup)).value<qvlive::ViewRef>();
        ASSERT_TRUE(popup);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_FALSE(model->propertyValue(muted).toBool());
        popup->hide();
    }
}

TEST_F(PlayerTest, TheFullScreenTipFollowsTheLanguage)
{
    makeWindow();
    for (const char *language : {"en_US", "zh_CN"}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
        EXPECT_EQ(window->fullScreenButton()->toolTip(),
                  Lang::getInstance()->getString(QStringLiteral("Public_OpenFullScreen"))) << language;
    }
}

TEST_F(PlayerTest, EngineReportsReachTheModelAndAnUnreadableFileIsToldOnce)
{
    makeWindow();
    media->report(QStringLiteral("playing"));
    EXPECT_TRUE(model->playerFlag());
    EXPECT_EQ(model->playerState(), QStringLiteral("playing"));
    media->report(QStringLiteral("buffering"));
    EXPECT_TRUE(model->playerFlag());
    media->report(QStringLiteral("paused"));
    EXPECT_FALSE(model->playerFlag());

    CountingChat chat;
    model->setUiMessage(&chat);
    Q_EMIT media->mediaError(QStringLiteral("unreadable"));
    Q_EMIT media->mediaError(QStringLiteral("unreadable"));
    EXPECT_EQ(chat.lines, 1);
    model->setPlayerUrl(QStringLiteral("http://h/next.mp3"));
    window->onPlayer();
    Q_EMIT media->mediaError(QStringLiteral("unreadable"));
    EXPECT_EQ(chat.lines, 2);
    model->setUiMessage(nullptr);
    ASSERT_FALSE(media->elements.isEmpty());
    EXPECT_EQ(media->elements.last()->kind, MediaElement::Kind::Audio);
}

TEST_F(PlayerTest, TheVolumePopUpWritesOnlyWhenTheThumbIsLetGo)
{
    makeWindow();
    window->show();
    model->setPlayerMutedFlag(true);
    UIVolumeVSlider *popup = UIVolumeVSlider::showAt(PlayerRoles::shared(), window->volumeButton(), window.get());
    EXPECT_EQ(model->uiVolumeVSlider(), popup);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(UIVolumeVSlider::showAt(PlayerRoles::shared(), window->volumeButton(), window.get()), popup);
    EXPECT_DOUBLE_EQ(popup->sVSlider()->value(), 1);

    popup->sVSlider()->setValue(0.4);          // the thumb moved, not let go
    EXPECT_DOUBLE_EQ(model->playerVolume(), 1);
    Q_EMIT popup->sVSlider()->thumbRelease();
    EXPECT_DOUBLE_EQ(model->playerVolume(), 0.4);
    EXPECT_FALSE(model->playerMutedFlag());
    EXPECT_DOUBLE_EQ(media->volume, 0.4);

    model->hideVolumeVSlider();
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(PlayerTest, Pictures)
{
    for (const char *language : {"en_US", "zh_CN"}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
        UIPlayer page;
        page.resize(720, 520);
        model->setCurrentShareFile(nullptr);
        page.show();
        QCoreApplication::processEvents();
        testsupport::savePicture(&page, QStringLiteral("player_page_%1").arg(QString::fromLatin1(language)));

        model->setPlayerWH(720, 520);
        model->setCurrentShareFile(fileOf(QStringLiteral("mp3"), QStringLiteral("http://127.0.0.1:1/song.mp3")));
        model->setTotalPlayTime(245);
        model->setCurrentPlayTime(75);
        model->setPlayerFlag(true);
        model->setBufferRectWidth(200);
        model->setStartBufferTime(model->startInitBufferTime() - 1);
        page.playerWindow()->progress()->waitTick();
        QCoreApplication::processEvents();
        testsupport::savePicture(&page, QStringLiteral("player_mp3_%1").arg(QString::fromLatin1(language)));

        // The full window as a video would show, with the volume pop-up open.
        auto *window = makeWindow();
        model->setPlayerWidth(480);
        model->setPlayerHeight(430);
        window->resize(480, 430);
        window->show();
        UIVolumeVSlider::showAt(PlayerRoles::shared(), window->volumeButton(), window);
        QCoreApplication::processEvents();
        testsupport::savePicture(window, QStringLiteral("player_window_%1").arg(QString::fromLatin1(language)));
        if (auto *popup = qobject_cast<UIVolumeVSlider *>(model->uiVolumeVSlider().data()))
            testsupport::savePicture(popup, QStringLiteral("player_volume_%1").arg(QString::fromLatin1(language)));
        this->window.reset();
        model->setCurrentShareFile(nullptr);
    }
}

// The on-demand twin, on the real engine against a loopback web server: it plays for this user
// alone (nothing is sent), steps by its own seek step, and closing it silences it.
TEST_F(PlayerTest, TheOnDemandWindowPlaysForThisUserAloneAndStopsWhenClosed)
{
    QFile tone(testsupport::sourceDir() + QStringLiteral("/tests/fixtures/media/tone-8s.mp3"));
    ASSERT_TRUE(tone.open(QIODevice::ReadOnly));
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.respond("/files/tone.mp3", 200, tone.readAll());
    auto synch = capture(QStringLiteral("synchOperateEvent"));
    model->setCbSynchOperate(true);

    UIPlayer page;
    auto file = fileOf(QStringLiteral("mp3"), QString::fromLatin1(server.url("/files/tone.mp3")));
    file->setFileName(QStringLiteral("tone.mp3"));
    model->setCurrentShareFile(file);
    emit page.playForMe()->clicked();
    UIDibblingWin *win = UIDibblingWin::win();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(model->currentDibbling(), file);
    ASSERT_TRUE(testsupport::waitUntil([&] { return model->currentPlayTimeDibbling() >= 1; }, 15000));
    EXPECT_TRUE(model->dibblingFlag());
    EXPECT_EQ(model->totalPlayTimeDibbling(), 8);
    EXPECT_GT(model->bytesLoadedDibbling(), 0);
    // The strip holds its seek row and its control row whole; a sound has nothing to show full screen.
    PlayerWindowLayout *layout = win->playerLayout();
    EXPECT_EQ(layout->controlStrip()->height(), 30 + 27);
    EXPECT_EQ(model->dibblingControlHeight(), 30 + 27);
    const QWidget *row = layout->controlStrip()->findChild<QWidget *>(QStringLiteral("controlRow"));
    ASSERT_NE(row, nullptr);
    EXPECT_LE(row->geometry().bottom(), layout->controlStrip()->height() - 1);
    EXPECT_TRUE(layout->fullBox()->isHidden());

    for (const char *language : {"en_US", "zh_CN"}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
        QCoreApplication::processEvents();
        testsupport::savePicture(win, QStringLiteral("player_on_demand_%1").arg(QString::fromLatin1(language)));
    }

    win->playerLayout()->play();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !model->dibblingFlag(); }));
    // Its pause is this user's alone (the room's shared player on the page tells its place as it
    // starts the same file, and nothing else).
    for (const auto &event : *synch)
        EXPECT_EQ(static_cast<const SynchOperateEvent &>(*event).operateCode, QStringLiteral("playPlayer"));

    UIDibblingWin::close();
    EXPECT_EQ(model->currentDibbling(), nullptr);
    EXPECT_FALSE(UIDibblingWin::isShown());
    EXPECT_TRUE(testsupport::waitUntil([&] { return win->media()->state() == QLatin1String("uninitialized"); }));
    delete win;
}

// The window on the real engine: a video's pictures and a still picture show in the media area,
// fitted with their shape kept at its top left over black; opening the next media takes the
// last picture away. Pictures in English and Chinese.
TEST_F(PlayerTest, TheMediaAreaShowsAVideosPicturesAndAStillPicture)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.respond("/files/clip.mp4", 200, testsupport::GeneratedVideo{40, 10, QSize(192, 108), true}.make());
    QImage still(200, 100, QImage::Format_RGB32);
    still.fill(QColor(40, 120, 220));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(still);
    server.respond("/files/board.PNG", 200, png);

    AppStyleSheet::registerOnce(*qApp);     // the media area's black
    model->setPlayerWidth(480);
    model->setPlayerHeight(430);
    PlayerWindow window;
    window.resize(480, 430);
    window.resetSizeVideo();
    window.show();
    platform::media::VideoSurface *surface = window.pictureSurface();
    ASSERT_EQ(window.mediaContainer()->size(), QSize(480, 360));

    for (const char *language : {"en_US", "zh_CN"}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
        model->setPlayerUrl(QString::fromLatin1(server.url("/files/clip.mp4")));
        window.onPlayer();
        EXPECT_TRUE(surface->picture().isNull());
        ASSERT_TRUE(testsupport::waitUntil([&] { return model->currentPlayTime() >= 2 && !surface->picture().isNull(); }, 15000));
        EXPECT_TRUE(model->playerFlag());
        // 192 x 108 fills the width: 480 x 270, black beneath.
        EXPECT_EQ(surface->picture().size(), QSize(480, 270));
        const QImage shown = window.mediaContainer()->grab().toImage();
        EXPECT_GT(qGray(shown.pixel(240, 130)), 40);
        EXPECT_EQ(qGray(shown.pixel(240, 330)), 0);
        testsupport::savePicture(&window, QStringLiteral("player_video_%1").arg(QString::fromLatin1(language)));

        model->setPlayerUrl(QString::fromLatin1(server.url("/files/board.PNG")));
        window.onPlayer();
        EXPECT_TRUE(surface->picture().isNull());
        ASSERT_TRUE(testsupport::waitUntil([&] { return !surface->picture().isNull(); }, 15000));
        EXPECT_EQ(surface->picture().size(), QSize(480, 240));
        EXPECT_FALSE(model->playerFlag());
        EXPECT_FALSE(model->playerErrorFlag());
        EXPECT_EQ(window.seekBar()->maximum(), 0);
        QCoreApplication::processEvents();
        testsupport::savePicture(&window, QStringLiteral("player_image_%1").arg(QString::fromLatin1(language)));
    }
}

// The play cell, both seek cells and the close box take a click anywhere in them, not only on
// their pictures.
TEST_F(PlayerTest, ThePlayTheSeekAndTheCloseCellsTakeAClickAnywhere)
{
    PlayerWindowLayout layout(PlayerRoles::shared());
    auto *engine = new ScriptedMedia;
    engine->setParent(&layout);
    layout.attachEngine(engine);
    layout.resize(400, 80);
    layout.show();
    testsupport::settleLayouts();
    struct Cell { VideoImageButton *button; int width; };
    for (const Cell &c : {Cell{layout.playPause(), PlayerRoles::shared().playCellWidth}, Cell{layout.seekBackButton(), 15},
                          Cell{layout.seekForwardButton(), 23}, Cell{layout.closeButton(), PlayerRoles::shared().groupCellWidth - 2}}) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        EXPECT_EQ(c.button->width(), c.width);
        EXPECT_EQ(c.button->height(), c.button->parentWidget()->height());
        int clicks = 0;
        const auto counting = QObject::connect(c.button, &VideoImageButton::clicked, [&clicks] { ++clicks; });
        for (const QPoint at : {QPoint(0, 0), QPoint(c.width - 1, c.button->height() - 1)})
            click(c.button, at);
        QObject::disconnect(counting);
        EXPECT_EQ(clicks, 2);
    }
}
