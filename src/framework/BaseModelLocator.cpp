#include "framework/BaseModelLocator.h"

#include <cmath>

#include "platform/store/LocalStore.h"

#include <stdexcept>

CLASSROOM_PROPERTY_TABLE(BaseModelLocator, BASE_MODEL_ALL_PROPERTIES)

using platform::Value;

BaseModelLocator *BaseModelLocator::s_baseModelLocator = nullptr;

namespace {

// Converting a stored field into the property's type: a missing number is NaN, a missing flag
// false and a missing text null.
void fromStored(const Value &v, double &out) { out = v.toNumber(); }
void fromStored(const Value &v, bool &out) { out = v.toBool(); }
void fromStored(const Value &v, QString &out) { out = v.isNullish() ? QString() : v.toString(); }

// Converting a value given to setWBLSO; null text becomes "null" as the platform's text
// conversion makes it.
void fromGiven(const Value &v, double &out) { out = v.toNumber(); }
void fromGiven(const Value &v, bool &out) { out = v.toBool(); }
void fromGiven(const Value &v, QString &out) { out = v.toString(); }

Value toStored(double v) { return Value(v); }
Value toStored(bool v) { return Value(v); }
Value toStored(const QString &v) { return Value(v); }

// The store keeps its value under "obj", the layout every local store of the program uses, so
// the product's storage utility reads and writes this store as well.
const QString kStoreSlot = QStringLiteral("obj");

Value readStore(const QString &name)
{
    return platform::store::LocalStore().read(name).get(kStoreSlot);
}

void writeStore(const QString &name, const Value &value)
{
    Value document = Value::object();
    document.set(kStoreSlot, value);
    platform::store::LocalStore().write(name, document);     // a failed write only costs persistence
}

double textAsNumber(const QString &text)
{
    return text.isNull() ? Value::null().toNumber() : Value(text).toNumber();
}

Value defaultSettings(const BaseModelLocator::LanguageLookup &languageText)
{
    const auto lang = [&](const char *key) {
        return languageText ? languageText(QString::fromLatin1(key)) : QStringLiteral("");
    };
    const QString markerThickness = lang("WBMarkerShapeFactory_ShapeLineThickness");
    const QString markerAlpha = lang("WBMarkerShapeFactory_ShapeAlpha");
    const QString simpleThickness = lang("WBSimpleShapeFactory_ShapeLineThickness");
    const QString simpleAlpha = lang("WBSimpleShapeFactory_ShapeAlpha");
    // Without the language texts (or with texts that are no number) a stroke would be drawn
    // 0 wide and fully transparent, so nobody would see it: the pen starts at 2 and opaque.
    const auto orDefault = [](double v, double fallback) { return std::isfinite(v) && v > 0 ? v : fallback; };
    const double thickness = orDefault(textAsNumber(markerThickness), BaseModelLocator::kDefaultLineSize);
    const double alpha = orDefault(textAsNumber(markerAlpha), BaseModelLocator::kDefaultAlpha);

    Value o = Value::object();
    o.set("wbArrowShapeLineThickness", thickness);
    o.set("wbMarkerShapeLineThickness", thickness);
    o.set("wbPointerShapeLineThickness", thickness);
    o.set("wbHighlightShapeLineThickness", thickness);
    o.set("wbSimpleShapeLineThickness", simpleThickness.isNull() ? thickness : textAsNumber(simpleThickness));
    o.set("wbArrowShapeAlpha", alpha);
    o.set("wbMarkerShapeAlpha", alpha);
    o.set("wbPointerShapeAlpha", alpha);
    o.set("wbHighlightShapeAlpha", alpha);
    o.set("wbSimpleShapeAlpha", simpleAlpha.isNull() ? alpha : textAsNumber(simpleAlpha));
    o.set("wbArrowShapeLineColor", 0.0);
    o.set("wbMarkerShapeLineColor", double(0xFF0000));
    o.set("wbPointerShapeLineColor", 0.0);
    o.set("wbHighlightShapeLineColor", 0.0);
    o.set("wbSimpleShapeLineColor", 0.0);
    o.set("wbHighlightShapePrimaryColor", double(0xFFFF00));
    o.set("wbSimpleShapePrimaryColor", double(0xEAEAEA));
    o.set("wbTextBold", false);
    o.set("wbTextItalic", false);
    o.set("wbTextUnderline", false);
    o.set("wbTextBullet", false);
    o.set("wbTextAlign", QStringLiteral("left"));
    o.set("wbTextFontSize", 16.0);
    o.set("wbTextColor", 0.0);
    o.set("wbLineSize", thickness);
    o.set("wbLineAlpha", 1.0);
    o.set("wbFillAlpha", alpha);
    o.set("wbLineColor", 0.0);
    o.set("wbFillColor", double(0xEAEAEA));
    o.set("wbFontColor", 0.0);
    o.set("wbRoundRectangleFlag", false);
    return o;
}

} // namespace

BaseModelLocator::BaseModelLocator()
{
    // The room model is a base model too and is built before the base instance exists.
    if (s_baseModelLocator)
        throw std::logic_error(kRefusalMessage);
}

BaseModelLocator::~BaseModelLocator()
{
    if (s_baseModelLocator == this)
        s_baseModelLocator = nullptr;
}

BaseModelLocator *BaseModelLocator::getInstance()
{
    if (!s_baseModelLocator)
        s_baseModelLocator = new BaseModelLocator();
    return s_baseModelLocator;
}

BaseModelLocator *BaseModelLocator::getSubInstance(BaseModelLocator *model)
{
    if (!s_baseModelLocator)
        s_baseModelLocator = model;
    return s_baseModelLocator;
}

void BaseModelLocator::destroyInstanceForTesting()
{
    delete s_baseModelLocator;
    s_baseModelLocator = nullptr;
}

QString BaseModelLocator::wbStoreName()
{
    return QString::fromLatin1(kStorePrefix) + getInstance()->domain();
}

void BaseModelLocator::getWBLSO(const LanguageLookup &languageText)
{
    const QString name = wbStoreName();
    Value stored = readStore(name);
    if (stored.isNullish()) {
        const Value defaults = defaultSettings(languageText);
        writeStore(name, defaults);
        stored = readStore(name);
        // Without working local storage the defaults still apply for this run.
        if (stored.isNullish())
            stored = defaults;
    }

    BaseModelLocator *base = getInstance();
#define CLASSROOM_LOAD_WB_SETTING_(Type, name, setter, ...)                                       \
    {                                                                                              \
        Type converted{};                                                                          \
        fromStored(stored.get(QStringLiteral(#name)), converted);                                  \
        base->setter(converted);                                                                   \
    }
    BASE_MODEL_WB_SETTINGS(CLASSROOM_LOAD_WB_SETTING_)
#undef CLASSROOM_LOAD_WB_SETTING_
}

void BaseModelLocator::setWBLSO(const QString &name, const Value &value)
{
    const QString storeName = wbStoreName();
    Value stored = readStore(storeName);
    // Without a readable store the choice still holds for this run.
    const bool storable = !stored.isNullish();

    BaseModelLocator *base = getInstance();
    bool matched = false;
#define CLASSROOM_SAVE_WB_SETTING_(Type, field, setter, ...)                                      \
    if (!matched && name == QLatin1String(#field)) {                                              \
        matched = true;                                                                            \
        Type converted{};                                                                          \
        fromGiven(value, converted);                                                               \
        if (storable)                                                                              \
            stored.set(QStringLiteral(#field), toStored(converted));                               \
        base->setter(converted);                                                                   \
    }
    BASE_MODEL_WB_SETTINGS(CLASSROOM_SAVE_WB_SETTING_)
#undef CLASSROOM_SAVE_WB_SETTING_
    if (storable)
        writeStore(storeName, stored);
}
