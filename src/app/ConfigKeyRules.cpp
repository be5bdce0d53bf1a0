/*
 * Copies web configuration values into the room model by walking one ordered table, where each row
 * pairs a key with a small function that converts the text and calls a setter. One call of apply()
 * takes only the rows on one side of the launch parameters, so each side needs its own call.
 * Fallbacks belong to the rows, which leaves the loop the same for present and absent keys.
 */
#include "app/ConfigKeyRules.h"

#include "model/QvliveConfigIntake.h"
#include "model/QvliveModelLocator.h"

namespace {

using M = QvliveModelLocator;

double number(const QString &t) { return QvliveConfigIntake::number(t); }
int integer(const QString &t) { return QvliveConfigIntake::integer(t); }
// Null and empty text both take the fallback, so an absent langDir becomes "lang/".
QString orDefault(const QString &t, const char *fallback) { return t.isEmpty() ? QString::fromLatin1(fallback) : t; }

// A key may have several rows: `domain` has two, and both run, each building a different store
// name. The test for a fallback differs by row: a defaultVideoModeFPS that converts to 0 is stored
// as 15, while messageMaxChars takes its 100 only for empty text.
const QList<ConfigKeyRules::Rule> kRules = {
    {"debugFlag", true, [](M &m, const QString &t) { m.setDebugFlag(t.toLower()); }},
    {"name", true, [](M &m, const QString &t) { m.setWebName(t); }},
    {"http_url", true, [](M &m, const QString &t) { m.setHttpUrl(t); }},
    {"replaceFserver", true, [](M &m, const QString &t) { m.setReplaceFserver(t); }},
    {"http_servlet", true, [](M &m, const QString &t) { m.setHttpServlet(QvliveConfigIntake::servletBase(t)); }},
    {"langDir", true, [](M &m, const QString &t) { m.setLangDir(orDefault(t, "lang/")); }},
    {"resDir", true, [](M &m, const QString &t) { m.setResDir(t); }},
    {"actionName", true, [](M &m, const QString &t) { m.setActionName(orDefault(t, "action")); }},
    {"rtmptVideoType", false, [](M &m, const QString &t) { m.setRtmptVideoType(t); }},
    {"defaultVideoModeFPS", false, [](M &m, const QString &t) { m.setVideoModeFPS(integer(t) == 0 ? 15 : integer(t)); }},
    {"defaultVideoBandwidth", false, [](M &m, const QString &t) { m.setDefaultVideoBandwidth(integer(t)); }},
    {"defaultMicCodec", false, [](M &m, const QString &t) { m.setMicCodec(t.toUpper()); }},
    {"camHWMinWidth", false, [](M &m, const QString &t) { m.setCamHWMinWidth(t.isEmpty() ? 160 : number(t)); }},
    {"camHWMinHeight", false, [](M &m, const QString &t) { m.setCamHWMinHeight(t.isEmpty() ? 120 : integer(t)); }},
    {"camHWWidth", false, [](M &m, const QString &t) { m.setCamHWWidth(number(t)); }},
    {"camHWHeight", false, [](M &m, const QString &t) { m.setCamHWHeight(number(t)); }},
    {"camPhotoWidth", false, [](M &m, const QString &t) { m.setCamPhotoWidth(number(t)); }},
    {"camPhotoHeight", false, [](M &m, const QString &t) { m.setCamPhotoHeight(number(t)); }},
    {"documentWidth", false, [](M &m, const QString &t) { m.setDocumentWidth(number(t)); }},
    {"documentHeight", false, [](M &m, const QString &t) { m.setDocumentHeight(number(t)); }},
    {"micRingUrl", false, [](M &m, const QString &t) { m.setMicRingUrl(t); }},
    {"callRingUrl", false, [](M &m, const QString &t) { m.setCallRingUrl(t); }},
    {"domain", false, [](M &m, const QString &t) { m.setSettingLocalSOName(M::LOCAL_SO_SETTING_NAME() + t); }, true},
    {"domain", false, [](M &m, const QString &t) { m.setFontLocalSOName(M::LOCAL_SO_FONT_NAME() + t); }, true},
    {"bufferTime", false, [](M &m, const QString &t) { m.setBufferTime(t.isEmpty() ? 0 : number(t)); }},
    {"camSSName", false, [](M &m, const QString &t) { m.setCamSSName(orDefault(t, ConfigKeyRules::kDefaultScreenCameraName)); }},
    {"limitEditRoomFlag", false, [](M &m, const QString &t) { m.setLimitEditRoomFlag(number(t)); }},
    {"converType", false, [](M &m, const QString &t) { m.setConverType(orDefault(t, ".png")); }},
    {"messageMaxChars", false, [](M &m, const QString &t) { m.setMessageMaxChars(t.isEmpty() ? 100 : integer(t)); }},
    {"hugMicLimitAudio", false, [](M &m, const QString &t) { m.setHugMicLimitAudio(t.isEmpty() ? 0 : number(t)); }},
};

} // namespace

const QList<ConfigKeyRules::Rule> &ConfigKeyRules::rules()
{
    return kRules;
}

// A row runs even when its key is absent, so a call overwrites what the model held for each key on
// that side.
void ConfigKeyRules::apply(QvliveModelLocator &model, const Lookup &config, bool beforeLaunchParameters)
{
    for (const Rule &rule : kRules) {
        if (rule.beforeLaunchParameters != beforeLaunchParameters)
            continue;
        // An empty Lookup is accepted: calling it would throw, so each key counts as absent
        // instead and the rows' fallbacks apply.
        const QString raw = config ? config(QString::fromLatin1(rule.key)) : QString();
        // Raw rows keep a word such as "null" as ordinary text, so a domain of that name still
        // becomes part of the store names; the other rows pass through replaceNull first.
        rule.apply(model, rule.rawText ? (raw.isNull() ? QStringLiteral("") : raw) : QvliveModelLocator::replaceNull(raw));
    }
}
