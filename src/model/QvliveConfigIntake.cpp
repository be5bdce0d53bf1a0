/*
 * Reads start-up settings as text, converts and limits them, and writes them into the room model
 * through its setters. The web configuration goes in first; the room's reply then replaces some of
 * the same properties, so the reverse order would lose the room's values. The browser step touches
 * only its own text and display settings. No state is kept here: the model and the lookup are
 * passed in on each call.
 */
#include "model/QvliveConfigIntake.h"

#include "model/QvliveModelLocator.h"
#include "platform/value/Value.h"

#include <algorithm>
#include <cmath>

namespace {

// An integer property's value from a number: the fraction is cut and NaN becomes 0.
int toInteger(double value)
{
    // Infinity gives 0 here as NaN does, so it never reaches the clamp.
    if (!std::isfinite(value))
        return 0;
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined. So 3000000000 gives 2147483647, and -2.7 gives -2.
    return int(std::trunc(std::clamp(value, -2147483648.0, 2147483647.0)));
}

} // namespace

double QvliveConfigIntake::pictureSide(double value)
{
    // NaN is tested first because it has no place in the ordering that clamp relies on. Otherwise
    // -5 gives 0 and 9000 gives 8192.
    return std::isnan(value) ? value : std::clamp(value, 0.0, kMaxPictureSide);
}

double QvliveConfigIntake::number(const QString &text)
{
    // Cleans the text again although applyWebConfig has already done so, because this conversion
    // is public and may be handed raw text.
    return platform::Value(QvliveModelLocator::replaceNull(text)).toNumber();
}

int QvliveConfigIntake::integer(const QString &text)
{
    return toInteger(number(text));
}

QString QvliveConfigIntake::servletBase(const QString &httpServlet)
{
    static const QString marker = QStringLiteral("/servlet/");
    const qsizetype at = httpServlet.indexOf(marker);
    // Without the marker the address is kept whole: cutting it at a fixed length would leave a
    // broken address behind.
    if (at < 0)
        return httpServlet;
    // The marker itself is kept, so "a/servlet/b" gives "a/servlet/" and a servlet name can be
    // appended directly.
    return httpServlet.left(at + marker.size());
}

QString QvliveConfigIntake::fileServerBase(const QString &fileServer)
{
    // This is a plain, case-sensitive text search, not a match of a whole path segment:
    // "files/run/up" gives "files/", and "files/running" gives the same.
    const qsizetype at = fileServer.indexOf(QLatin1String("run"));
    return at < 0 ? QStringLiteral("") : fileServer.left(at);
}

// Fills the model key by key; a key that is not configured still overwrites its property, with
// empty text, 0 or the fallback. The model's current platform must be set before this call,
// because the screen recording switch depends on it.
void QvliveConfigIntake::applyWebConfig(QvliveModelLocator &model, const Lookup &config)
{
    // An empty lookup counts as one in which every key is missing; calling an empty std::function
    // would throw.
    const auto text = [&](const char *key) {
        return QvliveModelLocator::replaceNull(config ? config(QString::fromLatin1(key)) : QString());
    };
    const auto textOr = [&](const char *key, const QString &fallback) {
        const QString value = text(key);
        return value.isEmpty() ? fallback : value;
    };
    // Only empty text takes the fallback. A configured "0" stays 0, and text that is no number
    // comes back as NaN for the caller to deal with.
    const auto numberOr = [&](const char *key, double fallbackWhenEmpty) {
        const QString value = text(key);
        return value.isEmpty() ? fallbackWhenEmpty : number(value);
    };
    // Here 0 itself takes the fallback, so a missing key, "0" and text that is no number all end
    // the same way. A negative number is kept and is left to the caller's clamp.
    const auto integerOr = [&](const char *key, int fallbackWhenZero) {
        const int value = integer(text(key));
        return value == 0 ? fallbackWhenZero : value;
    };
    const auto side = [](double value) { return pictureSide(value); };

    // Requests to the web application and shared documents.
    model.setActionName(textOr("actionName", QStringLiteral("action")));
    model.setConverType(textOr("converType", QStringLiteral(".png")));

    // Servers, paths and switches.
    model.setWebName(text("name"));
    model.setHttpUrl(text("http_url"));
    model.setHttpServlet(servletBase(text("http_servlet")));
    model.setFserverServlet(fileServerBase(text("fileServer")));
    model.setReplaceFserver(text("replaceFserver"));
    model.setHttpVersion(text("http_version"));
    model.setLangDir(textOr("langDir", QStringLiteral("lang/")));
    model.setResDir(text("resDir"));
    model.setDebugFlag(text("debugFlag").toLower());
    model.setRtmptVideoType(text("rtmptVideoType"));
    model.setMicCodec(text("defaultMicCodec").toUpper());
    model.setServerVideoAdImage(text("serverVideoAdImage"));
    model.setMicVideoAdImage(text("micVideoAdImage"));
    // Empty text gives 30, "12.9" gives 12, and text that is no number gives 0 through toInteger.
    model.setRecordMaxLen(toInteger(numberOr("recordMaxLen", 30)));

    // Ring tones, store names and the server's update period.
    model.setRingUrl(text("ringUrl"));
    model.setMicRingUrl(text("micRingUrl"));
    model.setCallRingUrl(text("callRingUrl"));
    model.setMsgRingUrl(text("msgRingUrl"));
    // The domain is taken as it stands: the store layer encodes any text into a safe file name.
    const QString rawDomain = config ? config(QStringLiteral("domain")) : QString();
    const QString domain = rawDomain.isNull() ? QStringLiteral("") : rawDomain;
    // The domain becomes part of both store names, so each domain has its own settings and fonts;
    // changing a prefix or the domain leads to a different store.
    model.setSettingLocalSOName(QvliveModelLocator::LOCAL_SO_SETTING_NAME() + domain);
    model.setFontLocalSOName(QvliveModelLocator::LOCAL_SO_FONT_NAME() + domain);
    model.setServerUpdateTime(integer(text("serverUpdateTime")));

    // Limits, cameras and download addresses.
    model.setMessageMaxChars(std::clamp(toInteger(numberOr("messageMaxChars", 100)), 0, kMaxMessageChars));
    model.setCamSSName(textOr("camSSName", QStringLiteral("VQVScrCap")));
    model.setCamSSWidth(side(number(text("camSSWidth"))));
    model.setCamSSHeight(side(number(text("camSSHeight"))));
    model.setCamHWNames(text("camHWNames"));
    // An unset key gives 160, but text that is no number stays NaN, since pictureSide passes NaN
    // through.
    model.setCamHWMinWidth(side(numberOr("camHWMinWidth", 160)));
    // The minimum capture height is a whole number: text that is no number gives 0, not NaN.
    const QString minHeight = text("camHWMinHeight");
    // Emptiness is tested on the text, so a configured "0" stays 0 and does not become 120;
    // "99999" ends as 8192.
    model.setCamHWMinHeight(minHeight.isEmpty() ? 120 : int(side(integer(minHeight))));
    model.setCamHWWidth(side(number(text("camHWWidth"))));
    model.setCamHWHeight(side(number(text("camHWHeight"))));
    model.setCamHWBuyUrl(text("camHWBuyUrl"));
    model.setCamPhotoWidth(side(number(text("camPhotoWidth"))));
    model.setCamPhotoHeight(side(number(text("camPhotoHeight"))));
    model.setModifyFileTitleFlag(number(text("modifyFileTitleFlag")));
    model.setUserDeployFlag(number(text("userDeployFlag")));
    model.setLimitEditRoomFlag(number(text("limitEditRoomFlag")));
    model.setHugMicLimitAudio(numberOr("hugMicLimitAudio", 0));
    model.setExeURL(text("exeURL"));
    model.setApkURL(text("apkURL"));
    model.setApkQrcode(text("apkQrcode"));
    model.setIpaURL(text("ipaURL"));
    model.setIpaQrcode(text("ipaQrcode"));
    // With the default right width of 322 this gives 307.
    model.setMessageWidth(QvliveModelLocator::DEFAULT_RIGHT_WIDTH() - 15);

    // Media, live address, playback and recording.
    model.setVideoModeFPS(std::clamp(integerOr("defaultVideoModeFPS", 15), 1, kMaxFrameRate));
    model.setDefaultVideoBandwidth(integer(text("defaultVideoBandwidth")));
    // Only the word "true", in any letter case, switches this on; "1" leaves it off.
    model.setMaxMessageWinFlag(text("maxMessageWinFlag").toLower() == QLatin1String("true"));
    model.setLiveUrl(text("http_live"));
    // The fallback is chosen before the clamp: "0" gives 320, while "-5" is not zero, so it is
    // kept and then clamped to 0. The cast to int cannot meet NaN, because integerOr has already
    // returned a whole number.
    model.setLiveWidth(int(side(integerOr("live_w", 320))));
    model.setLiveHeight(int(side(integerOr("live_h", 240))));
    model.setBufferTime(numberOr("bufferTime", 0));
    model.setFrameRate(toInteger(numberOr("frameRate", 100)));
    const QString platform = model.currentPlatform();
    const bool mobile = platform == QLatin1String("2") || platform == QLatin1String("3");
    // On platforms "2" and "3" the configured value is ignored and the switch is forced to 0.
    model.setRecordScreen(mobile ? 0 : integer(text("recordScreen")));
    model.setRecordScreenWidth(int(side(integerOr("recordScreenWidth", 1080))));
    model.setRecordScreenHeight(int(side(integerOr("recordScreenHeight", 720))));
    model.setMixingUrl(textOr("mixingUrl", QString::fromLatin1(kDefaultMixingUrl)));
    model.setStartClassFlag(text("startClassFlag"));

    // Document windows.
    model.setDocumentWidth(side(number(text("documentWidth"))));
    model.setDocumentHeight(side(number(text("documentHeight"))));
}

// Lays the room's reply over what applyWebConfig stored, so it has to run after it. The two server
// addresses are always rewritten, while the optional texts replace the model's value only when
// they carry something.
void QvliveConfigIntake::applyRoomInfo(QvliveModelLocator &model, const RoomInfo &info, const Lookup &config)
{
    const QString roomServlet = QvliveModelLocator::replaceNull(info.httpServlet);
    // The address is stored whole here, without the cut that servletBase makes for the web
    // configuration. The fallback therefore reads the configuration again, because the model holds
    // only the shortened form.
    model.setHttpServlet(roomServlet.isEmpty()
                             ? QvliveModelLocator::replaceNull(config ? config(QStringLiteral("http_servlet")) : QString())
                             : roomServlet);
    // There is no fallback here: a reply without a file server, or with an address that lacks
    // "run", leaves this property empty.
    model.setFserverServlet(fileServerBase(QvliveModelLocator::replaceNull(info.fileServer)));

    // An empty, "null" or "undefined" field leaves the earlier value standing, such as the ".png"
    // that applyWebConfig may have set as converType.
    const auto replaceWhenGiven = [](const QString &value, auto setter) {
        const QString given = QvliveModelLocator::replaceNull(value);
        if (!given.isEmpty())
            setter(given);
    };
    replaceWhenGiven(info.converType, [&](const QString &v) { model.setConverType(v); });
    replaceWhenGiven(info.encodeChineseFlag, [&](const QString &v) { model.setEncodeChineseFlag(v); });
    replaceWhenGiven(info.hideMonitoringSelfVideoFlag,
                     [&](const QString &v) { model.setHideMonitoringSelfVideoFlag(v); });

    // A room that refuses mobile clients offers no mobile downloads.
    if (info.mobileFlag == QLatin1String("0")) {
        // Only the exact text "0" leads here; an empty flag keeps the addresses from the
        // configuration.
        model.setApkURL(QStringLiteral(""));
        model.setIpaURL(QStringLiteral(""));
    }
}

void QvliveConfigIntake::applyBrowser(QvliveModelLocator &model, const QString &browser)
{
    const QString name = QvliveModelLocator::replaceNull(browser);
    model.setBrowser(name);
    // The name may hold "chrome" anywhere and in any letter case. For other names nothing is
    // reset, so values set by an earlier call would remain.
    if (!name.isEmpty() && name.toLower().contains(QLatin1String("chrome"))) {
        model.setWebkit(true);
        model.setTextLeading(8);
        // Two ideographic spaces (U+3000), each as wide as a full-width character.
        model.setTextBlank(QString(2, QChar(0x3000)));
    }
}
