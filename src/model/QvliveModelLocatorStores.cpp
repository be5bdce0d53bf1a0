// The room model's local settings stores: the media settings record, the chat font record and
// the automatic-login choice of the remembered login.

#include "model/QvliveModelLocator.h"

#include "common/ShareObjUtil.h"
#include "model/ModelNeighbours.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/Microphone.h"

#include <functional>

namespace {

// Chooses how modelValue converts a stored value before it is handed to the model.
enum class Kind { Int, Number, Boolean, Text };

// One entry of the media settings record. The name serves both as the key in the store and as the
// property name on the model, so the two must be spelled alike. The initial function runs only
// when the key is missing from the record.
struct SettingKey
{
    const char *name;
    Kind kind;
    std::function<platform::Value(const QvliveModelLocator &)> initial;
};

// Keeps a fraction that configInteger would drop. For a key of kind Int the record then holds the
// number as configured, and the conversion to a whole number happens when it is loaded into the
// model.
platform::Value configNumber(const char *key)
{
    return platform::Value(platform::Value(ModelNeighbours::config(QString::fromLatin1(key))).toNumber());
}

platform::Value configInteger(const char *key)
{
    return platform::Value(platform::Value(ModelNeighbours::config(QString::fromLatin1(key))).toInt());
}

// Ignores the model, so that a constant bound to it fits the same signature as defaults that are
// computed from the model.
platform::Value fixed(const platform::Value &value, const QvliveModelLocator &)
{
    return value;
}

using std::placeholders::_1;

// The media settings record, key by key in stored order, with the value a new record starts
// with.
const QList<SettingKey> &settingKeys()
{
    // The list is built once, on first use, while its functions run later and read the
    // configuration and model of that moment. Names such as "videoModeWitdh" are stored keys:
    // respelling one would make existing records look as if they lacked it, and the user's value
    // would be replaced by the default.
    static const QList<SettingKey> keys = {
        {"camIndex", Kind::Int, [](const QvliveModelLocator &m) { return platform::Value(m.camIndex()); }},
        {"micIndex", Kind::Int, [](const QvliveModelLocator &m) { return platform::Value(m.micIndex()); }},
        {"videoModeWitdh", Kind::Int, std::bind(fixed, platform::Value(""), _1)},
        {"videoModeHeigth", Kind::Int, std::bind(fixed, platform::Value(""), _1)},
        {"videoQuality", Kind::Int, [](const QvliveModelLocator &) { return configInteger("defaultQuality"); }},
        {"videoKeyFrame", Kind::Int, [](const QvliveModelLocator &) { return configNumber("defaultVideoKeyFrameInterval"); }},
        {"micCodec", Kind::Text,
         [](const QvliveModelLocator &) { return platform::Value(ModelNeighbours::config(QStringLiteral("defaultMicCodec")).toUpper()); }},
        {"audioGain", Kind::Int, [](const QvliveModelLocator &) { return platform::Value(QvliveModelLocator::DEFAULT_AUDIO_GAIN()); }},
        {"audioRate", Kind::Int, [](const QvliveModelLocator &) { return configNumber("defaultAudioRate"); }},
        {"encodeQuality", Kind::Int, [](const QvliveModelLocator &) { return configNumber("defaultEncodeQuality"); }},
        {"silenceLevel", Kind::Int, [](const QvliveModelLocator &) { return configNumber("defaultSilenceLevel"); }},
        {"noiseSuppressionLevel", Kind::Number,
         [](const QvliveModelLocator &) { return platform::Value(QvliveModelLocator::DEFAULT_NOISE_SUPPRESSION_LEVEL()); }},
        {"ssQuality", Kind::Int, [](const QvliveModelLocator &) { return configInteger("camSSQuality"); }},
        {"camHWQuality", Kind::Int, [](const QvliveModelLocator &) { return configInteger("camHWQuality"); }},
        {"soundVolume", Kind::Number, [](const QvliveModelLocator &) { return platform::Value(QvliveModelLocator::DEFAULT_SOUND_VOLUME()); }},
        {"isAudioAndVideoSet", Kind::Boolean, std::bind(fixed, platform::Value(true), _1)},
        {"shieldTurnoverFlag", Kind::Boolean, std::bind(fixed, platform::Value(true), _1)},
        {"shieldEnterSoundFlag", Kind::Boolean, std::bind(fixed, platform::Value(true), _1)},
        {"shieldSystemInfoFlag", Kind::Boolean, std::bind(fixed, platform::Value(false), _1)},
        {"messageRemindingFlag", Kind::Boolean, std::bind(fixed, platform::Value(true), _1)},
        {"vsa", Kind::Int, std::bind(fixed, platform::Value(0), _1)},
        {"camSSSize", Kind::Text, std::bind(fixed, platform::Value("maxScreen"), _1)},
        {"exitType", Kind::Int, std::bind(fixed, platform::Value(0), _1)},
        {"notAlert", Kind::Int, std::bind(fixed, platform::Value(0), _1)},
        {"screenShotHideFlag", Kind::Boolean, std::bind(fixed, platform::Value(true), _1)},
    };
    return keys;
}

// A text that is null or undefined becomes an empty string here, rather than whatever toString
// would make of it.
QVariant modelValue(Kind kind, const platform::Value &stored)
{
    switch (kind) {
    case Kind::Int:
        return stored.toInt();
    case Kind::Number:
        return stored.toNumber();
    case Kind::Boolean:
        return stored.toBool();
    case Kind::Text:
        return stored.isNullish() ? QString() : stored.toString();
    }
    return {};
}

} // namespace

// Loads the media settings in three steps: complete the record and save it if needed, copy each
// key into the model, then correct device positions that do not exist. The defaults for camIndex
// and micIndex come from the model itself, so they must be taken before the copying starts.
void QvliveModelLocator::getSettingLSO()
{
    platform::Value record = ShareObjUtil::getLocalShareObj(settingLocalSOName());
    bool changed = !record.isObject();
    if (changed)
        record = platform::Value::object();
    // A new record gets every default; an older record that lacks some keys gets the defaults
    // of those keys, rather than reading them as 0 or NaN (a gain of 0 would mute the
    // microphone).
    for (const SettingKey &key : settingKeys()) {
        const QString name = QString::fromLatin1(key.name);
        // Presence alone decides, not the value: a stored 0 or false is the user's choice and
        // stays.
        if (!record.has(name)) {
            record.set(name, key.initial(*this));
            changed = true;
        }
    }
    // A record that already had every key is not written again.
    if (changed)
        ShareObjUtil::setLocalShareObj(settingLocalSOName(), record);
    // Reads from the completed record, so new and older records take the same path into the model.
    for (const SettingKey &key : settingKeys()) {
        const QString name = QString::fromLatin1(key.name);
        setPropertyValue(name, modelValue(key.kind, record.get(name)));
    }
    // A stored device position that the device list does not have (a device unplugged since, or
    // an edited record) means the first usable camera and the default microphone, not none.
    if (camIndex() < -1 || camIndex() >= int(platform::media::MediaDevices::cameraNames().size()))
        setCamIndex(-1);
    // With two microphones, positions 0 and 1 are kept and 2 becomes -1; with none, any other
    // position becomes -1 as well. Only the model is corrected here: the record was saved earlier
    // and keeps its position.
    if (micIndex() < -1 || micIndex() >= int(platform::media::MediaDevices::microphoneNames().size()))
        setMicIndex(-1);
}

// Loads the chat font in the same way as the media settings: missing keys get defaults, a changed
// record is saved, and the result goes to the model.
void QvliveModelLocator::getFontLSO()
{
    platform::Value record = ShareObjUtil::getLocalShareObj(fontLocalSOName());
    // The default family is looked up in the language in use now and then stored, so a later
    // language change does not alter the family of an existing record.
    const QList<std::pair<QString, platform::Value>> defaults = {
        {QStringLiteral("fontFamily"), ModelNeighbours::lang(QStringLiteral("QvliveModelLocator_SimSun"))},
        {QStringLiteral("fontSize"), 12},
        {QStringLiteral("fontWeight"), 0},
        {QStringLiteral("fontItalic"), 0},
        {QStringLiteral("fontUnderline"), 0},
        {QStringLiteral("fontColor"), 0},
    };
    bool changed = !record.isObject();
    if (changed)
        record = platform::Value::object();
    for (const auto &[name, value] : defaults) {
        if (!record.has(name)) {
            record.set(name, value);
            changed = true;
        }
    }
    if (changed)
        ShareObjUtil::setLocalShareObj(fontLocalSOName(), record);
    // Going through modelValue turns a null family into an empty string.
    setFontFamily(modelValue(Kind::Text, record.get(QStringLiteral("fontFamily"))).toString());
    setFontSize(record.get(QStringLiteral("fontSize")).toInt());
    setFontWeight(record.get(QStringLiteral("fontWeight")).toInt());
    setFontItalic(record.get(QStringLiteral("fontItalic")).toInt());
    setFontUnderline(record.get(QStringLiteral("fontUnderline")).toInt());
    setFontColor(record.get(QStringLiteral("fontColor")).toNumber());
}

namespace {

// Writes one or more keys into a stored record when it exists; the record's other keys stay.
bool writeSettings(const QString &storeName, const QList<std::pair<QString, platform::Value>> &values)
{
    // The store is written as a whole record, so the current one is read first and only the given
    // keys are replaced in it.
    platform::Value record = ShareObjUtil::getLocalShareObj(storeName);
    // Creating a record here would leave one that holds nothing but these few keys.
    if (!record.isObject())
        return false;
    for (const auto &[name, value] : values)
        record.set(name, value);
    ShareObjUtil::setLocalShareObj(storeName, record);
    return true;
}

} // namespace

// Returns false, with nothing written, when the media settings record does not exist yet.
bool QvliveModelLocator::writeMediaSettings(const QList<std::pair<QString, platform::Value>> &values)
{
    return writeSettings(settingLocalSOName(), values);
}

// Applies the released slider value in three places: the model, the running microphone and the
// record. The value is made whole first, and the microphone and the record both take it from the
// model, so they agree with it.
void QvliveModelLocator::gainHSliderRelease(double value)
{
    setAudioGain(platform::Value(value).toInt());
    // Without an open microphone the gain is still kept in the model and, if there is a record,
    // stored.
    if (const auto mic = currentMic())
        mic->setGain(audioGain());
    writeMediaSettings({{QStringLiteral("audioGain"), audioGain()}});
}

void QvliveModelLocator::soundHSliderRelease(double value)
{
    setSoundVolume(value);
    writeMediaSettings({{QStringLiteral("soundVolume"), value}});
}

// Saves the closing choice and, only if that worked, sets notAlert to 1 in the model and the
// record.
void QvliveModelLocator::setExitMinTray(bool minimise)
{
    if (!setCloseToTray(minimise))
        return;
    setNotAlert(1);
    writeMediaSettings({{QStringLiteral("notAlert"), notAlert()}});
}

// Minimising is stored as exitType 0 and leaving as 1. The record is checked before the model is
// touched, so without a record neither changes.
bool QvliveModelLocator::setCloseToTray(bool minimise)
{
    if (!ShareObjUtil::getLocalShareObj(settingLocalSOName()).isObject())
        return false;
    setExitType(minimise ? 0 : 1);
    return writeMediaSettings({{QStringLiteral("exitType"), exitType()}});
}

// The configured domain is part of the name, so each domain has its own remembered login.
QString QvliveModelLocator::rememberLocalSOName() const
{
    return LOCAL_SO_REMEMBER_NAME() + QLatin1Char('-') + ModelNeighbours::config(QStringLiteral("domain"));
}

// The choice is stored as text, so only the string "true" counts; a boolean true or a missing
// field gives false.
bool QvliveModelLocator::getAutomaticLogin() const
{
    const platform::Value field = ShareObjUtil::getLocalShareObj(rememberLocalSOName()).get(QStringLiteral("automaticLogin"));
    return field.isString() && field.stringOr() == QLatin1String("true");
}

// Without a remembered login nothing is written, so this choice alone does not create one.
void QvliveModelLocator::setAutomaticLogin(bool flag)
{
    // The other fields of the remembered login go back exactly as they were read.
    writeSettings(rememberLocalSOName(), {{QStringLiteral("automaticLogin"), flag ? QStringLiteral("true") : QStringLiteral("false")}});
}
