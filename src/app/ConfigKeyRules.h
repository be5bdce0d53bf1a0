#pragma once

#include <QList>
#include <QString>

#include <functional>

class QvliveModelLocator;

// The start-up's rules for the web configuration keys it copies into the room model, in their
// order. The launch parameters are read between the rules that come before them (up to
// `actionName`, which the parameters need) and the rest.
class ConfigKeyRules
{
public:
    // The element text of a key; a null QString when the key is absent.
    using Lookup = std::function<QString(const QString &key)>;

    struct Rule {
        const char *key;
        bool beforeLaunchParameters;
        void (*apply)(QvliveModelLocator &model, const QString &text);
        // The element's text as it stands (absent: empty), without the "null"/"undefined" rule.
        bool rawText = false;
    };

    static const QList<Rule> &rules();
    // Applies the rules of one side of the launch parameters, in table order.
    static void apply(QvliveModelLocator &model, const Lookup &config, bool beforeLaunchParameters);
    // The device name the screen-capture camera has when the configuration names none.
    static constexpr const char *kDefaultScreenCameraName = "VQVScrCap";
};
