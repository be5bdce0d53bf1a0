/*
 * Maps server type names to handler type names by a single text substitution.
 */
#include "event/BaseRed5Event.h"

QString BaseRed5Event::handlerType(const QString &serverType)
{
    static const QString word = QStringLiteral("Event");
    const qsizetype at = serverType.indexOf(word);
    if (at < 0)
        return serverType;
    QString converted = serverType;
    // For "kickEvent", at is 4 and the five characters from there are replaced, giving
    // "kickHandlerEvent"; a second "Event" further on would stay.
    converted.replace(at, word.size(), QStringLiteral("HandlerEvent"));
    return converted;
}
