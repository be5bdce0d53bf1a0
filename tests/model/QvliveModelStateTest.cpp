/*
 * Pins down the room model's state: initial values, property names and their order, constants, and
 * the rule for announcing a change. Many cases read by property name, as bound views do, and a
 * PropertyChangeRecorder on the model or on the class-level dispatcher collects the announcements.
 * Class-level values belong to no instance, so a test that changes one has to put it back. The
 * single-instance case depends on whether the room model or the base instance is made first.
 */
#include "framework/PropertyChangeRecorder.h"
#include "support/ModelFixture.h"

#include <QSet>
#include <QWidget>

#include <cmath>
#include <stdexcept>

namespace {

using StateTest = ModelTest;

struct InitialValue {
    const char *name;
    QVariant expected;
};

// A sample of every kind of property, from every block of the model.
const InitialValue kInitialValues[] = {
    // texts
    {"actionName", QStringLiteral("")},
    {"currentPlatform", QStringLiteral("0")},
    {"textBlank", QStringLiteral("      ")},
    {"rtmptVideoType", QStringLiteral("0")},
    {"styleName", QStringLiteral("blue")},
    {"recordTimeText", QStringLiteral("00:00:00")},
    {"mixRecordTimeText", QStringLiteral("00:00:00")},
    {"password", QStringLiteral("")},
    {"playerState", QStringLiteral("")},
    // flags
    {"reconnectFlag", true},
    {"checkPortFlag", true},
    {"chatConnectOK", false},
    {"minSelfVideoFlag", true},
    {"minHandwriteFlag", true},
    {"messageRemindingFlag", true},
    {"screenShotHideFlag", true},
    {"showPromptFlag", true},
    {"synchOperateContinue", true},
    {"scrollFlag", true},
    {"webkit", false},
    {"autoPlay", true},
    {"autoPlayDibbling", true},
    {"loopPlay", false},
    {"isAudioAndVideoSet", true},
    {"insufficientBWTipFlag", false},
    // integers
    {"timingRequestLen", 60000},
    {"textLeading", 4},
    {"videosTile", 0},
    {"reconnectChatTime", 12000},
    {"reconnectStreamTime", 6000},
    {"audioRate", 11},
    {"encodeQuality", 6},
    {"silenceLevel", 8},
    {"audioGain", 50},
    {"pi", 1},
    {"vsa", 0},
    {"publicTaskDelay", 500},
    {"startInitBufferTime", 20},
    {"startInitBufferTimeDibbling", 20},
    {"taskInt", QVariant::fromValue(quint32(0))},
    // numbers
    {"currentFontSize", 16.0},
    {"camHWIndex", -1.0},
    {"tmpMessageWinHeight", 160.0},
    {"reduceVideosWidth", 322.0},
    {"reduceVideosHeight", 66.0},
    {"noiseSuppressionLevel", -25.0},
    {"soundVolume", 0.6},
    {"tmpSoundVolume", 0.6},
    {"playerControlHeight", 70.0},
    {"dibblingControlHeight", 44.0},
    {"reduceWidth", 32.0},
    {"perSeekTime", 20.0},
    {"perSeekTimeDibbling", 10.0},
    {"playerVolume", 1.0},
    {"maxInitBufferBytes", 500000.0},
    {"minInitBufferBytes", 100000.0},
    {"minStepBufferBytes", 20000.0},
    {"queueMicTime", 0.0},
    {"documentWidth", 0.0},
};

// Values that the table cannot compare, such as NaN, or that are simpler to test directly, such as
// null pointers, follow after the loop.
TEST_F(StateTest, InitialValuesOfEveryKind)
{
    for (const InitialValue &row : kInitialValues) {
        SCOPED_TRACE(row.name);
        const QVariant actual = model->propertyValue(QString::fromLatin1(row.name));
        // QVariant equality converts between numeric types, so an int 16 would equal a double
        // 16.0. Without this check a property could change its type unnoticed.
        EXPECT_EQ(actual.metaType(), row.expected.metaType());
        EXPECT_EQ(actual, row.expected);
    }
    // NaN is not equal even to itself, so this value cannot be a row in the table.
    EXPECT_TRUE(std::isnan(model->fontColor()));
    EXPECT_TRUE(model->playerUrl().isNull());
    EXPECT_TRUE(model->dibblingUrl().isNull());
    EXPECT_TRUE(model->currentSOFile().isNull());
    EXPECT_EQ(model->currentUser(), nullptr);
    EXPECT_EQ(model->currentRoom(), nullptr);
    EXPECT_EQ(model->red5NetConnection(), nullptr);
    EXPECT_EQ(model->soundChannel(), nullptr);
    EXPECT_EQ(model->timeTimer(), nullptr);
    EXPECT_TRUE(model->tipsList().isEmpty());
    // The base model's part: the room model uses its red5Method and currentLang.
    EXPECT_TRUE(model->red5Method().isNull());
    EXPECT_EQ(model->currentLang(), "");
}

TEST_F(StateTest, PropertiesAreDeclaredInOrderAfterTheBaseModel)
{
    const QStringList names = model->propertyNames();
    // The sum is 467. The first 38 names are the base model's, which is why langList stands at
    // index 38. A new property changes this total.
    EXPECT_EQ(names.size(), 38 + 65 + 55 + 64 + 70 + 55 + 58 + 62);
    QStringList unique = names;
    // removeDuplicates returns how many entries it removed, so 0 means that no name occurs twice.
    // It works on a copy because it alters the list, and the order checks below need the original.
    EXPECT_EQ(unique.removeDuplicates(), 0);
    EXPECT_EQ(names.indexOf("app"), 0);
    EXPECT_EQ(names.indexOf("langList"), 38);
    EXPECT_EQ(names.last(), "insufficientBWTipFlag");
    // Where one block of state ends the next begins.
    const std::pair<const char *, const char *> seams[] = {
        {"limitRoomVideoFlag", "reconnectFlag"}, {"isSetHWMode", "roomList"},
        {"serverTimeTimer", "photographingFlag"}, {"showRoomID", "camIndex"},
        {"remoteSpeedTestTip", "cmfArray"},      {"uiHSoundMenu", "playerWindowLayout"},
        {"dibblingErrorFlag", "documentWidth"}};
    // indexOf gives -1 for an unknown name. A missing first name would never equal a position of 0
    // or more, and a missing last name would ask for position 0, which belongs to "app", so a
    // misspelt seam fails too.
    for (const auto &[last, first] : seams)
        EXPECT_EQ(names.indexOf(QLatin1String(first)), names.indexOf(QLatin1String(last)) + 1) << first;
}

TEST_F(StateTest, EveryPropertyReadsAndWritesByName)
{
    // Views bind by name: each property's value must travel through a QVariant and back. Writing
    // a property's own value back announces nothing, except NaN, which always counts.
    PropertyChangeRecorder recorder(model);
    for (const QString &name : model->propertyNames()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(model->setPropertyValue(name, model->propertyValue(name)));
    }
    // fontColor starts as NaN and so counts as changed when written back. Another name in this
    // list would mean that a property does not survive the trip through QVariant, or that it also
    // starts as NaN.
    EXPECT_EQ(recorder.names(), QStringList{"fontColor"});
}

// Two properties sharing one list would show each other's entries. Collecting the addresses finds
// such sharing, which a check for emptiness alone would miss.
TEST_F(StateTest, ListsStartEmptyAndDistinct)
{
    const char *lists[] = {"langList", "roomList", "userList", "userListComboBox", "faceList",
                           "shareFileList", "messageList", "tmpVideoList", "videoList",
                           "videoUserList", "tmpVideosList", "videosList", "videosUserList",
                           "deployUserList", "tmpDeployUserList", "rollcallList", "tmpRollcallList",
                           "pollingList", "tmpPollingList", "wbPageList", "wbList", "voteOptionList",
                           "myRoomList", "onlineRoomList", "oneRoomList", "manyRoomList",
                           "myFaqList", "faqList", "gradeList", "subjectList", "answerList",
                           "reserveList", "reserveReplyList", "msnList", "lineList", "remoteLineList"};
    QSet<const void *> seen;
    for (const char *name : lists) {
        SCOPED_TRACE(name);
        const auto list = model->propertyValue(QString::fromLatin1(name)).value<qvlive::ListPtr>();
        // value() gives a null pointer when the variant holds another type, so this has to stop
        // the test before the pointer is used.
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isEmpty());
        EXPECT_TRUE(list->sort().isEmpty());
        EXPECT_FALSE(seen.contains(list.get()));
        seen.insert(list.get());
    }
    // One distinct address for each name in the array; a list added there needs this number raised
    // as well.
    EXPECT_EQ(seen.size(), 36);
    ASSERT_NE(model->taskArray(), nullptr);
    EXPECT_TRUE(model->taskArray()->isEmpty());
    ASSERT_EQ(model->cmfArray().size(), 1);
    EXPECT_EQ(model->cmfArray().first(), ColorMatrixFilter::grey());
}

// The periods agree with the model's initial delays: 12000 for reconnectChatTime, 6000 for
// reconnectStreamTime and 500 for publicTaskDelay. The two wait timers use 2000.
TEST_F(StateTest, TimersExistStoppedWithTheirPeriods)
{
    const struct {
        const char *name;
        int period;
    } timers[] = {{"chatReconnectTimer", 12000},        {"publishVideoReconnectTimer", 6000},
                  {"waitPublishChatConnectOkTimer", 2000}, {"videoReconnectTimer", 6000},
                  {"waitChatConnectOkTimer", 2000},     {"rePublishVideoStreamTimer", 6000},
                  {"rePublishScreenStreamTimer", 6000}, {"rePublishHWStreamTimer", 6000},
                  {"publicTaskTimer", 500}};
    for (const auto &row : timers) {
        SCOPED_TRACE(row.name);
        const auto timer = model->propertyValue(QString::fromLatin1(row.name)).value<qvlive::TimerPtr>();
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), row.period);
        // The timers repeat, so a retry goes on until its stop method is called.
        EXPECT_FALSE(timer->isSingleShot());
        EXPECT_FALSE(timer->isActive());
    }
    // Building the model must not leave anything waiting on the test clock; a timer runs after its
    // start method has been called.
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(StateTest, ConstantsOfTheClass)
{
    using M = QvliveModelLocator;
    EXPECT_EQ(M::QV_VERSION(), "1.0");
    EXPECT_EQ(M::STATE_VIEW_CONNECTERROR(), 5);
    EXPECT_EQ(M::LOCAL_SO_SETTING_NAME(), "settingLocalSO_150410");
    EXPECT_EQ(M::REQUEST_METHOD(), "GET");
    EXPECT_EQ(M::SUFFIX_ALLOW_TYPES().size(), 14);
    EXPECT_EQ(M::SUFFIX_REPLACE_NOT_IMAGE().size(), 3);
    EXPECT_EQ(M::SUFFIX_REPLACE_NOT_SHARE_FILE().size(), 7);
    EXPECT_EQ(M::SUFFIX_REPLACE_IMAGE_SHARE_FILE().size(), 7);
    EXPECT_EQ(M::SUFFIX_REPLACE_FLV_SHARE_FILE().size(), 11);
    EXPECT_EQ(M::SUFFIX_PLAYER_SHARE_FILE(), QStringList{"mp3"});
    EXPECT_EQ(M::FILE_RESTRICT(), "^<>&");
    // This is the model's own large number, not the limit of int, which is 2147483647. The user
    // list sort tests use the same number for people who are not queued.
    EXPECT_EQ(M::MAX_INT(), 999999999);
    EXPECT_EQ(M::DEFAULT_AUDIO_GAIN(), 50);
    // The class defaults are not the initial values of an instance: a new model starts with a
    // noiseSuppressionLevel of -25 and a soundVolume of 0.6, against -30 and 0.8 here.
    EXPECT_EQ(M::DEFAULT_NOISE_SUPPRESSION_LEVEL(), -30);
    EXPECT_EQ(M::DEFAULT_SOUND_VOLUME(), 0.8);
    EXPECT_EQ(M::SEND_COLOR(), 0xFF00FF);
    EXPECT_EQ(M::netConnectionID(), 0);
    EXPECT_EQ(M::INIT_TIME(), "00:00");
    EXPECT_EQ(M::staticEventDispatcher().propertyNames().size(), 61);
    EXPECT_EQ(M::staticEventDispatcher().propertyValue(u"DEFAULT_RIGHT_WIDTH"), QVariant(322));
}

TEST_F(StateTest, ClassLevelChangesAreAnnouncedThroughTheClassDispatcher)
{
    auto &dispatcher = QvliveModelLocator::staticEventDispatcher();
    PropertyChangeRecorder recorder(&dispatcher);
    // Three calls give two events, because the second writes the value already held. The third
    // restores 50, which the constants test expects and which would otherwise stay at 80 after
    // this test's model is gone.
    QvliveModelLocator::setDEFAULT_AUDIO_GAIN(80);
    QvliveModelLocator::setDEFAULT_AUDIO_GAIN(80);
    QvliveModelLocator::setDEFAULT_AUDIO_GAIN(50);
    ASSERT_EQ(recorder.events().size(), 2);
    const auto &event = recorder.events().first();
    EXPECT_EQ(event.property, "DEFAULT_AUDIO_GAIN");
    EXPECT_EQ(event.className, "QvliveModelLocator");
    // A class-level change has no sending object, so className is what tells a listener where it
    // came from.
    EXPECT_EQ(event.source, nullptr);
    EXPECT_EQ(event.oldValue, QVariant(50));
    EXPECT_EQ(event.newValue, QVariant(80));
}

// Writing an equal value is silent and a different one is announced once. Lists count as equal
// when they are the same object, whatever they contain.
TEST_F(StateTest, InstanceChangesFollowTheChangeRule)
{
    PropertyChangeRecorder recorder(model);

    model->setActionName("");                  // equal text
    model->setReconnectFlag(true);             // equal flag
    model->setUserList(model->userList());     // the same list
    EXPECT_TRUE(recorder.events().isEmpty());

    model->setReconnectFlag(false);
    model->setReconnectFlag(false);
    EXPECT_EQ(recorder.count("reconnectFlag"), 1);

    model->setVideoBufferTime(std::nan(""));
    model->setVideoBufferTime(std::nan(""));
    // NaN differs from itself, so both calls count as changes.
    EXPECT_EQ(recorder.count("videoBufferTime"), 2);

    // Holding the old list keeps it alive after the model has let go of it, so the event's old
    // value can be compared with it.
    const qvlive::ListPtr previous = model->userList();
    model->setUserList(qvlive::newList());
    ASSERT_EQ(recorder.count("userList"), 1);
    EXPECT_EQ(recorder.events().last().oldValue.value<qvlive::ListPtr>(), previous);

    // Adding to a list is announced by the list, not by the model.
    recorder.clear();
    // The property still refers to the same list object, so there is no change of the property to
    // announce.
    model->userList()->append(platform::Value::object());
    EXPECT_TRUE(recorder.events().isEmpty());
}

TEST_F(StateTest, ViewReferencesCompareByIdentityAndNeverDangle)
{
    PropertyChangeRecorder recorder(model);
    auto *view = new QWidget;
    model->setUiRoom(view);
    model->setUiRoom(view);
    EXPECT_EQ(recorder.count("uiRoom"), 1);
    // This widget is destroyed when the test body ends, while uiRoom still refers to it, so the
    // model must cope with that as well as with the explicit delete.
    QWidget other;
    model->setUiRoom(&other);
    EXPECT_EQ(recorder.count("uiRoom"), 2);
    // uiRoom has moved on to the other widget, so a second property has to hold this one for the
    // deletion to be observed.
    model->setUiMessage(view);
    delete view;
    EXPECT_TRUE(model->uiMessage().isNull());
    EXPECT_TRUE(model->uiLogin().isNull());
}

TEST_F(StateTest, OneRoomModel)
{
    EXPECT_EQ(QvliveModelLocator::getInstance(), model);
    EXPECT_EQ(model->dateFormat(), "HH:mm:ss");
    // The constructor itself refuses a second room model while one exists, so going round
    // getInstance does not help.
    EXPECT_THROW(QvliveModelLocator(nullptr), std::logic_error);

    // The base instance is a separate object, made after the room model.
    BaseModelLocator *base = BaseModelLocator::getInstance();
    EXPECT_NE(base, static_cast<BaseModelLocator *>(model));
    EXPECT_EQ(QvliveModelLocator::getInstance(), model);
    // A room model built after the base instance is refused by the base model.
    QvliveModelLocator::destroyInstanceForTesting();
    // Only the room model was destroyed, so the base instance made above still stands and blocks a
    // new one. The order therefore matters in use: the room model has to come first. From here on
    // the fixture's model pointer is stale.
    try {
        QvliveModelLocator::getInstance();
        FAIL() << "room model built after the base instance";
    } catch (const std::logic_error &error) {
        EXPECT_STREQ(error.what(), BaseModelLocator::kRefusalMessage);
    }
}

// Full red gives 0.3086 * 255 = 78.69, which is rounded to 79 and written to all three colour
// channels, while alpha passes through. A default-built filter changes nothing.
TEST_F(StateTest, GreyFilterWeighsTheChannels)
{
    const QRgb grey = ColorMatrixFilter::grey().apply(qRgba(255, 0, 0, 200));
    EXPECT_EQ(qRed(grey), 79);     // 0.3086 of full intensity
    EXPECT_EQ(qGreen(grey), 79);
    EXPECT_EQ(qBlue(grey), 79);
    EXPECT_EQ(qAlpha(grey), 200);
    EXPECT_EQ(ColorMatrixFilter().apply(qRgba(1, 2, 3, 4)), qRgba(1, 2, 3, 4));
}

} // namespace
