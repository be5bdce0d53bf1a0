#pragma once

#include "framework/BaseModelProperties.h"
#include "platform/binding/ObservableProperties.h"

#include <QString>

#include <functional>

// The base model of the framework layer. It is the base class of the room model, which uses its
// application object, remote method name and current language; and a separate instance of its
// own, reached through getInstance(), holds the whiteboard pen, text and shape settings and
// keeps them in the whiteboard settings store ("wbLSO15_" followed by `domain`).
//
// A base model may exist once as the base instance: constructing one after the base instance
// exists is refused with std::logic_error. The room model is therefore built first, before the
// first getInstance().
class BaseModelLocator : public platform::binding::ObservableObject
{
    Q_OBJECT
public:
    BaseModelLocator();
    ~BaseModelLocator() override;

    CLASSROOM_PROPERTIES(BaseModelLocator, BASE_MODEL_ALL_PROPERTIES)

public:
    // Looks a language text up by key: a null QString when the language tables give the key no
    // value, empty text when the key is missing.
    using LanguageLookup = std::function<QString(const QString &key)>;

    static constexpr const char *kRefusalMessage =
        "Only one BaseModelLocator instance should be instantiated";
    static constexpr const char *kStorePrefix = "wbLSO15_";
    // The pen of a first start when the language texts give no usable thickness or opacity.
    static constexpr double kDefaultLineSize = 2;
    static constexpr double kDefaultAlpha = 1;

    // The base instance, created on the first call.
    static BaseModelLocator *getInstance();
    // Registers `model` as the base instance when none exists yet; returns the base instance.
    static BaseModelLocator *getSubInstance(BaseModelLocator *model);

    // Name of the whiteboard settings store of the base instance.
    static QString wbStoreName();
    // Loads the pen settings from the store into the base instance, first writing the defaults
    // when the store holds nothing. Default thickness and alpha come from the language texts.
    static void getWBLSO(const LanguageLookup &languageText = {});
    // Changes one setting of the base instance and saves it in the store. Without a readable
    // store (before getWBLSO, or when it cannot be read) the setting changes for this run only.
    static void setWBLSO(const QString &name, const platform::Value &value);

    // Drops the base instance so that a test starts afresh; never called by the application.
    static void destroyInstanceForTesting();

private:
    static BaseModelLocator *s_baseModelLocator;
};
