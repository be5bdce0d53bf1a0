/*
 * Checks how text settings become typed values on the room model. Most cases build a lookup from a
 * small hash, hand it to applyWebConfig, applyRoomInfo or applyBrowser, and read the outcome back
 * through getters or by property name. The text and number helpers are static and are called
 * directly, without a model. Order matters where room information is applied, since it works on
 * top of what the web configuration has already set. The last cases cover room area sizes, the
 * list of tips and the limits put on huge or negative numbers.
 */
#include "support/ModelFixture.h"
#include "model/QvliveConfigIntake.h"

#include <QHash>

#include <cmath>

namespace {

using ConfigTest = ModelTest;

// The hash is captured by value, so the lookup can outlive the argument. An absent key gives a
// null string, while a present key gives its text unchanged, even when that text is "0" or "null".
QvliveConfigIntake::Lookup config(QHash<QString, QString> keys)
{
    return [keys](const QString &key) { return keys.contains(key) ? keys.value(key) : QString(); };
}

// The words "null" and "undefined" count as missing only in this exact spelling: "Null" keeps its
// text. Surrounding blanks are not trimmed.
TEST(QvliveModelLocator, ReplaceNullEmptiesMissingValues)
{
    EXPECT_EQ(QvliveModelLocator::replaceNull(QString()), "");
    // A null QString also compares equal to "", so the check above would pass for it. This one
    // proves that the result is empty but not null.
    EXPECT_FALSE(QvliveModelLocator::replaceNull(QString()).isNull());
    EXPECT_EQ(QvliveModelLocator::replaceNull("null"), "");
    EXPECT_EQ(QvliveModelLocator::replaceNull("undefined"), "");
    EXPECT_EQ(QvliveModelLocator::replaceNull("Null"), "Null");
    EXPECT_EQ(QvliveModelLocator::replaceNull(" x "), " x ");
}

// servletBase keeps the address up to and including its servlet/ part, and fileServerBase keeps
// what stands before run/.
TEST(QvliveConfigIntake, ServletAndFileServerAddresses)
{
    EXPECT_EQ(QvliveConfigIntake::servletBase("http://web/app/servlet/Main.do"), "http://web/app/servlet/");
    EXPECT_EQ(QvliveConfigIntake::servletBase("http://web/app/servlet/"), "http://web/app/servlet/");
    // Without the marker the address stays whole.
    EXPECT_EQ(QvliveConfigIntake::servletBase("http://web/app/Main.do"), "http://web/app/Main.do");
    EXPECT_EQ(QvliveConfigIntake::servletBase(""), "");
    EXPECT_EQ(QvliveConfigIntake::fileServerBase("http://files:8080/run/upload"), "http://files:8080/");
    // A missing run/ gives empty text, whereas servletBase returns an address without its marker
    // unchanged.
    EXPECT_EQ(QvliveConfigIntake::fileServerBase("http://files:8080/upload"), "");
}

// number keeps fractions and reports unreadable text as NaN. integer must always return an int, so
// it cuts toward zero (12.9 gives 12, -3.7 gives -3), turns NaN into 0 and stops 1e30 at the
// largest 32-bit value.
TEST(QvliveConfigIntake, NumbersFromConfigurationText)
{
    EXPECT_EQ(QvliveConfigIntake::number(""), 0);
    EXPECT_EQ(QvliveConfigIntake::number("null"), 0);
    EXPECT_EQ(QvliveConfigIntake::number("12.5"), 12.5);
    EXPECT_TRUE(std::isnan(QvliveConfigIntake::number("wide")));
    EXPECT_EQ(QvliveConfigIntake::integer("12.9"), 12);
    EXPECT_EQ(QvliveConfigIntake::integer("-3.7"), -3);
    EXPECT_EQ(QvliveConfigIntake::integer("wide"), 0);
    EXPECT_EQ(QvliveConfigIntake::integer("1e30"), 2147483647);
}

TEST_F(ConfigTest, EmptyConfigurationGivesTheFallbacks)
{
    QvliveConfigIntake::applyWebConfig(*model, config({}));
    const struct {
        // The name on the model, which may differ from the configuration key: videoModeFPS is
        // filled from defaultVideoModeFPS and liveWidth from live_w.
        const char *name;
        QVariant expected;
    } expectations[] = {
        {"actionName", QStringLiteral("action")},
        {"converType", QStringLiteral(".png")},
        {"langDir", QStringLiteral("lang/")},
        {"rtmptVideoType", QStringLiteral("")},    // neither "0" nor "1"
        {"httpServlet", QStringLiteral("")},
        {"fserverServlet", QStringLiteral("")},
        {"recordMaxLen", 30},
        {"messageMaxChars", 100},
        {"camSSName", QStringLiteral("VQVScrCap")},
        {"camHWMinWidth", 160.0},
        {"camHWMinHeight", 120.0},
        {"camHWWidth", 0.0},
        {"hugMicLimitAudio", 0.0},
        {"messageWidth", 307.0},
        {"videoModeFPS", 15},
        {"liveWidth", 320},
        {"liveHeight", 240},
        {"bufferTime", 0.0},
        {"frameRate", 100},
        {"recordScreenWidth", 1080},
        {"recordScreenHeight", 720},
        {"mixingUrl", QString::fromLatin1(QvliveConfigIntake::kDefaultMixingUrl)},
        {"maxMessageWinFlag", false},
        {"settingLocalSOName", QStringLiteral("settingLocalSO_150410")},
        {"fontLocalSOName", QStringLiteral("fontLocalSO")},
        {"serverUpdateTime", 0},
        {"documentWidth", 0.0},
    };
    for (const auto &row : expectations) {
        // Adds the property name to a failure message; the compare below is one line for the whole
        // table and would not say which row failed.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(model->propertyValue(QString::fromLatin1(row.name)), row.expected);
    }
}

// The settings differ in what counts as missing. For some an empty text alone brings the fallback,
// for others a number that converts to 0 does so as well, so a change to one setting's rule must
// not be copied blindly to its neighbours.
TEST_F(ConfigTest, ConfiguredValuesAreConvertedAndFallBackOnlyWhenEmptyOrZero)
{
    QvliveConfigIntake::applyWebConfig(*model, config({
        {"name", "school"},
        {"http_servlet", "http://web/app/servlet/Main.do"},
        {"fileServer", "http://files/run/x"},
        {"debugFlag", "TRUE"},
        {"defaultMicCodec", "nellymoser"},
        {"rtmptVideoType", "1"},
        {"replaceFserver", "null"},
        {"camHWMinWidth", "0"},
        {"messageMaxChars", "250"},
        {"defaultVideoModeFPS", "wide"},       // NaN, 0 as an integer: the fallback
        {"live_w", "0"},
        {"frameRate", "0"},                     // not empty: kept
        {"bufferTime", "2.5"},
        {"maxMessageWinFlag", "TRUE"},
        {"domain", "school.example"},
        {"documentWidth", "wide"},
        {"recordScreen", "1"},
    }));
    EXPECT_EQ(model->webName(), "school");
    EXPECT_EQ(model->httpServlet(), "http://web/app/servlet/");
    EXPECT_EQ(model->fserverServlet(), "http://files/");
    // Flag text is folded to lower case, so later compares with "true" work for "TRUE". The codec
    // name below goes the other way, to upper case.
    EXPECT_EQ(model->debugFlag(), "true");
    EXPECT_EQ(model->micCodec(), "NELLYMOSER");
    EXPECT_EQ(model->rtmptVideoType(), "1");
    EXPECT_EQ(model->replaceFserver(), "");
    // A configured "0" is kept here; the 160 from the fallback table applies when the key is
    // missing.
    EXPECT_EQ(model->camHWMinWidth(), 0);
    EXPECT_EQ(model->messageMaxChars(), 250);
    EXPECT_EQ(model->videoModeFPS(), 15);
    // Here a converted 0 does count as missing, so live_w "0" ends as 320 and not as a picture
    // without width.
    EXPECT_EQ(model->liveWidth(), 320);
    EXPECT_EQ(model->frameRate(), 0);
    EXPECT_EQ(model->bufferTime(), 2.5);
    EXPECT_TRUE(model->maxMessageWinFlag());
    // The configured domain is appended to both names. With no domain the bare names remain, as
    // the fallback table expects.
    EXPECT_EQ(model->settingLocalSOName(), "settingLocalSO_150410school.example");
    EXPECT_EQ(model->fontLocalSOName(), "fontLocalSOschool.example");
    // Unreadable text has no fallback for this property: the NaN from the conversion reaches the
    // model.
    EXPECT_TRUE(std::isnan(model->documentWidth()));
    EXPECT_EQ(model->recordScreen(), 1);

    // The flag depends on the word "true" in any case, not on a number, so "1" gives false. It
    // also shows that a second call overwrites the true left by the first.
    QvliveConfigIntake::applyWebConfig(*model, config({{"maxMessageWinFlag", "1"}}));
    EXPECT_FALSE(model->maxMessageWinFlag());
}

// The platform has to be set before applyWebConfig, which takes it into account when it fills
// recordScreen. With "2" a configured 1 ends as 0; the test above leaves the platform at its
// initial value and gets 1.
TEST_F(ConfigTest, MobilePlatformsRecordNoScreen)
{
    model->setCurrentPlatform("2");
    QvliveConfigIntake::applyWebConfig(*model, config({{"recordScreen", "1"}}));
    EXPECT_EQ(model->recordScreen(), 0);
}

TEST_F(ConfigTest, RoomInformationReplacesOnlyWhatItGives)
{
    const auto web = config({{"http_servlet", "http://web/app/servlet/Main.do"},
                             {"converType", ".jpg"},
                             {"apkURL", "http://dl/app.apk"},
                             {"ipaURL", "http://dl/app.ipa"}});
    QvliveConfigIntake::applyWebConfig(*model, web);
    // Gives the empty fourth field of the next call an existing value to leave alone.
    model->setEncodeChineseFlag("true");

    // The fields are, in order: servlet address, file server address, converType,
    // encodeChineseFlag, hideMonitoringSelfVideoFlag, and a flag that decides whether the two
    // download addresses stay. An empty text means "not given".
    QvliveConfigIntake::applyRoomInfo(*model, {QString(), "http://files/run/", "", "", "true", "1"}, web);
    // With no servlet address from the room, the raw http_servlet setting is read again from the
    // lookup, so the Main.do that applyWebConfig had cut off is back.
    EXPECT_EQ(model->httpServlet(), "http://web/app/servlet/Main.do");   // the whole configured value
    EXPECT_EQ(model->fserverServlet(), "http://files/");
    EXPECT_EQ(model->converType(), ".jpg");
    EXPECT_EQ(model->encodeChineseFlag(), "true");
    EXPECT_EQ(model->hideMonitoringSelfVideoFlag(), "true");
    EXPECT_EQ(model->apkURL(), "http://dl/app.apk");

    QvliveConfigIntake::applyRoomInfo(*model, {"http://room/servlet/", "", ".gif", "false", "", "0"}, web);
    EXPECT_EQ(model->httpServlet(), "http://room/servlet/");
    EXPECT_EQ(model->converType(), ".gif");
    EXPECT_EQ(model->encodeChineseFlag(), "false");
    // The last field is "0", which empties both download addresses even though the lookup still
    // offers them.
    EXPECT_EQ(model->apkURL(), "");
    EXPECT_EQ(model->ipaURL(), "");
}

TEST_F(ConfigTest, ChromeKindBrowserInAnyCase)
{
    QvliveConfigIntake::applyBrowser(*model, "Mozilla CHROME/120");
    EXPECT_TRUE(model->webkit());
    EXPECT_EQ(model->textLeading(), 8);
    EXPECT_EQ(model->textBlank(), QString(2, QChar(0x3000)));
    EXPECT_EQ(model->browser(), "Mozilla CHROME/120");

    // A fresh model is needed, because the first call left webkit true and the leading at 8, which
    // would hide what the second call does. The fixture's pointer must be replaced too, as it
    // refers to the destroyed instance.
    QvliveModelLocator::destroyInstanceForTesting();
    model = QvliveModelLocator::getInstance();
    QvliveConfigIntake::applyBrowser(*model, "undefined");
    EXPECT_FALSE(model->webkit());
    EXPECT_EQ(model->browser(), "");
    // 4 is the initial value, so an unknown browser leaves the leading untouched.
    EXPECT_EQ(model->textLeading(), 4);
}

// setRoomSize derives the heights of the areas from the room height. applyRoomViewCaps then limits
// picture sizes to the room less 100 each way: 1024 wide allows 924, and 625 high allows 525.
TEST_F(ConfigTest, RoomAreaSizesAndTheRoomViewCaps)
{
    model->setRoomSize(1024, 520);
    EXPECT_EQ(model->roomMainHeight(), 454);
    EXPECT_EQ(model->roomMessageHeight(), 118);
    EXPECT_EQ(model->videosMessageHeight(), 320);
    EXPECT_EQ(model->rightSpacerHeight(), 88);       // 2 only above 520
    model->setRoomSize(1024, 521);
    EXPECT_EQ(model->rightSpacerHeight(), 2);

    model->setRoomSize(1024, 625);
    model->setDocumentWidth(5000);
    model->setDocumentHeight(std::nan(""));
    model->setCamPhotoWidth(2000);
    model->setDibblingHeight(900);
    model->applyRoomViewCaps();
    EXPECT_EQ(model->documentWidth(), 924);
    // NaN stands for a size that was not given, so the cap must let it through and not turn it
    // into 525.
    EXPECT_TRUE(std::isnan(model->documentHeight()));
    EXPECT_EQ(model->camPhotoWidth(), 924);
    EXPECT_EQ(model->dibblingHeight(), 525);
    EXPECT_EQ(model->camPhotoWinHeight(), 525);      // lowered only below 625
    model->setRoomSize(1024, 624);
    model->applyRoomViewCaps();
    // One below the threshold the value follows the room: 624 less 100.
    EXPECT_EQ(model->camPhotoWinHeight(), 524);
}

TEST_F(ConfigTest, TipsFromTheLanguageTexts)
{
    const auto texts = [](const QString &key) { return QStringLiteral("text of ") + key; };
    // The keys are numbered from 1, so a count of 3 asks for Tip1 to Tip3. Each rebuild replaces
    // the former list, which is why a count of 0 leaves it empty.
    model->rebuildTipsList(3, texts);
    EXPECT_EQ(model->tipsList(), (QStringList{"text of Tip1", "text of Tip2", "text of Tip3"}));
    model->rebuildTipsList(0, texts);
    EXPECT_TRUE(model->tipsList().isEmpty());
    // A runaway count stops at the cap instead of filling memory.
    model->rebuildTipsList(2000000000, texts);
    EXPECT_EQ(model->tipsList().size(), QvliveModelLocator::MAX_TIPS);
}

// Numbers that size pictures, frame rates and texts stay in sane ranges; missing ones keep their
// meaning (NaN, fallbacks).
TEST_F(ConfigTest, HugeOrNegativeSizesAreClamped)
{
    // Each value lies outside the range of its setting: large ones must come down to the limit,
    // negative ones rise to 0. 2000000000 still fits a 32-bit int, so it is the setting's own
    // limit that changes it and not the integer conversion.
    QvliveConfigIntake::applyWebConfig(*model, config({
        {"camSSWidth", "2000000000"},
        {"camHWHeight", "-40"},
        {"camPhotoWidth", "1e300"},
        {"documentWidth", "99999"},
        {"live_w", "2000000000"},
        {"recordScreenHeight", "-5"},
        {"defaultVideoModeFPS", "100000"},
        {"messageMaxChars", "2000000000"},
        {"camHWMinHeight", "50000"},
    }));
    const double side = QvliveConfigIntake::kMaxPictureSide;
    EXPECT_EQ(model->camSSWidth(), side);
    EXPECT_EQ(model->camHWHeight(), 0);
    EXPECT_EQ(model->camPhotoWidth(), side);
    EXPECT_EQ(model->documentWidth(), side);
    EXPECT_EQ(model->liveWidth(), int(side));
    EXPECT_EQ(model->recordScreenHeight(), 0);
    EXPECT_EQ(model->videoModeFPS(), QvliveConfigIntake::kMaxFrameRate);
    EXPECT_EQ(model->messageMaxChars(), QvliveConfigIntake::kMaxMessageChars);
    EXPECT_EQ(model->camHWMinHeight(), side);
    EXPECT_TRUE(std::isnan(QvliveConfigIntake::pictureSide(std::nan(""))));
}

} // namespace
