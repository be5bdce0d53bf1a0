/*
 * Checks how the model loads, fills in and updates its locally stored records for settings, font
 * and remembered login. The tests seed `config` or write a record through `ShareObjUtil`, trigger
 * a load with `getSettingLSO` or `getFontLSO`, then compare both the model and the stored record.
 * A load creates a missing record, while the single-value writers tested here change only one that
 * exists, so a load or a seeded record has to come before them.
 */
#include "model/roomlogic/RoomLogicFixture.h"

#include "common/ShareObjUtil.h"
#include "support/TestDevices.h"

#include <cmath>

TEST_F(RoomLogicTest, FirstLoadWritesTheDefaultsAndReadsThemBack)
{
    // The configured defaults are strings: the codec is stored in upper case and "80" comes back
    // as the number 80.
    config.insert(QStringLiteral("defaultMicCodec"), QStringLiteral("speex"));
    config.insert(QStringLiteral("defaultQuality"), QStringLiteral("80"));
    config.insert(QStringLiteral("defaultAudioRate"), QStringLiteral("22"));
    // Set before the first load, so the new record takes the model's current camera index, 2, as
    // its default.
    model->setCamIndex(2);
    model->getSettingLSO();

    const platform::Value stored = ShareObjUtil::getLocalShareObj(model->settingLocalSOName());
    ASSERT_TRUE(stored.isObject());
    // Pins the number of keys in a new record; adding or dropping a default setting changes this
    // count.
    EXPECT_EQ(stored.size(), 25);
    EXPECT_EQ(stored.get(QStringLiteral("micCodec")).toString(), QStringLiteral("SPEEX"));
    EXPECT_EQ(stored.get(QStringLiteral("videoModeWitdh")).toString(), QString(QLatin1String("")));
    EXPECT_EQ(stored.get(QStringLiteral("camIndex")).toInt(), 2);
    EXPECT_EQ(model->videoModeWitdh(), 0);
    EXPECT_EQ(model->videoQuality(), 80);
    EXPECT_EQ(model->audioRate(), 22);
    EXPECT_EQ(model->audioGain(), 50);
    EXPECT_EQ(model->soundVolume(), 0.8);
    EXPECT_EQ(model->noiseSuppressionLevel(), -30);
    EXPECT_TRUE(model->shieldEnterSoundFlag());
    EXPECT_FALSE(model->shieldSystemInfoFlag());
    EXPECT_EQ(model->camSSSize(), QStringLiteral("maxScreen"));
}

TEST_F(RoomLogicTest, AnOlderRecordGetsDefaultsForItsMissingKeys)
{
    TestDevices devices;
    // The second list has two entries, so the stored `micIndex` of 1 stays inside it.
    devices.set({}, {"m0", "m1"});
    platform::Value older = platform::Value::object();
    older.set(QStringLiteral("micIndex"), 1);
    older.set(QStringLiteral("shieldSystemInfoFlag"), true);
    ShareObjUtil::setLocalShareObj(model->settingLocalSOName(), older);

    model->getSettingLSO();
    EXPECT_EQ(model->micIndex(), 1);
    EXPECT_TRUE(model->shieldSystemInfoFlag());
    // Not 0 (a muted microphone) and not NaN.
    EXPECT_EQ(model->audioGain(), 50);
    EXPECT_EQ(model->soundVolume(), 0.8);
    EXPECT_TRUE(model->messageRemindingFlag());
    // The load also writes the filled-in default back, so the older record is completed in the
    // store and not just in memory.
    EXPECT_EQ(ShareObjUtil::getLocalShareObj(model->settingLocalSOName()).get(QStringLiteral("audioGain")).toInt(), 50);
}

TEST_F(RoomLogicTest, SingleValueWritesRoundTrip)
{
    // The fraction is cut off, not rounded: 70.6 gives 70. With no record yet, the model changes
    // but no record is created.
    model->gainHSliderRelease(70.6);
    EXPECT_EQ(model->audioGain(), 70);
    EXPECT_FALSE(ShareObjUtil::getLocalShareObj(model->settingLocalSOName()).isObject());
    model->setExitMinTray(false);
    EXPECT_EQ(model->notAlert(), 0);

    model->getSettingLSO();
    model->gainHSliderRelease(30);
    model->soundHSliderRelease(0.25);
    model->setExitMinTray(false);
    // These setters move the model away from the stored values (0 against 30, 1 against 0.25, 0
    // against 1), so the expectations can be met only by the reload.
    model->setAudioGain(0);
    model->setSoundVolume(1);
    model->setExitType(0);
    model->getSettingLSO();
    EXPECT_EQ(model->audioGain(), 30);
    EXPECT_EQ(model->soundVolume(), 0.25);
    EXPECT_EQ(model->exitType(), 1);
    EXPECT_EQ(model->notAlert(), 1);
}

// The room settings' "hide on grab" box is stored like its neighbours and read back at the next
// start; a new record hides.
TEST_F(RoomLogicTest, TheHideOnGrabChoiceIsReadBackFromTheStore)
{
    model->getSettingLSO();
    EXPECT_TRUE(ShareObjUtil::getLocalShareObj(model->settingLocalSOName()).get(QStringLiteral("screenShotHideFlag")).toBool());
    model->writeMediaSettings({{QStringLiteral("screenShotHideFlag"), false}});
    // Puts the model at the opposite of the stored value. Reading false afterwards shows that the
    // reload replaces it and that this setter does not write to the store.
    model->setScreenShotHideFlag(true);
    model->getSettingLSO();
    EXPECT_FALSE(model->screenShotHideFlag());
}

TEST_F(RoomLogicTest, FontRecordRoundTripsWithDefaults)
{
    model->getFontLSO();
    EXPECT_EQ(model->fontFamily(), QStringLiteral("<QvliveModelLocator_SimSun>"));
    EXPECT_EQ(model->fontSize(), 12);
    platform::Value font = ShareObjUtil::getLocalShareObj(model->fontLocalSOName());
    font.set(QStringLiteral("fontSize"), 18);
    font.remove(QStringLiteral("fontColor"));
    ShareObjUtil::setLocalShareObj(model->fontLocalSOName(), font);
    // A leftover value: with `fontColor` gone from the record, the load has to reset it to the
    // default 0 instead of keeping 123.
    model->setFontColor(123);
    model->getFontLSO();
    EXPECT_EQ(model->fontSize(), 18);
    EXPECT_EQ(model->fontColor(), 0);
}

TEST_F(RoomLogicTest, AutomaticLoginKeepsTheRestOfTheRememberedLogin)
{
    EXPECT_FALSE(model->getAutomaticLogin());
    model->setAutomaticLogin(true);
    EXPECT_FALSE(ShareObjUtil::getLocalShareObj(model->rememberLocalSOName()).isObject());

    platform::Value remembered = platform::Value::object();
    remembered.set(QStringLiteral("roomID"), QStringLiteral("42"));
    remembered.set(QStringLiteral("account"), QStringLiteral("ann"));
    // A boolean true does not count as automatic login. Only after `setAutomaticLogin` has stored
    // the string "true" does the getter answer true.
    remembered.set(QStringLiteral("automaticLogin"), true);
    // The literal name must equal what `rememberLocalSOName()` returns under the fixture; the
    // account read back through that call below depends on it.
    ShareObjUtil::setLocalShareObj(QStringLiteral("rememberLocalSO-school.example"), remembered);
    EXPECT_FALSE(model->getAutomaticLogin());
    model->setAutomaticLogin(true);
    EXPECT_TRUE(model->getAutomaticLogin());
    const platform::Value stored = ShareObjUtil::getLocalShareObj(model->rememberLocalSOName());
    EXPECT_EQ(stored.get(QStringLiteral("account")).toString(), QStringLiteral("ann"));
    EXPECT_EQ(stored.get(QStringLiteral("automaticLogin")).toString(), QStringLiteral("true"));
}
