#include "model/QvliveListSorts.h"

using Field = platform::binding::SortField<platform::Value>;

QvliveListSorts::Sort QvliveListSorts::userList()
{
    return {Field::text(QStringLiteral("userType")),
            Field::number(QStringLiteral("onMic"), true),
            Field::number(QStringLiteral("micNO")),
            Field::number(QStringLiteral("roomAdmin"), true),
            Field::text(QStringLiteral("visitor")),
            Field::text(QStringLiteral("clientID")),
            Field::text(QStringLiteral("id"))};
}

QvliveListSorts::Sort QvliveListSorts::tmpPollingList()
{
    // A record made from a user whose polling time was never set may carry no text at all;
    // it has not been shown yet either, so it goes first like the empty text.
    Field pollingTime = Field::text(QStringLiteral("pollingTime"));
    pollingTime.key = [](const platform::Value &entry) {
        const platform::Value time = entry.get(QStringLiteral("pollingTime"));
        return time.isNullish() ? platform::Value(QStringLiteral("")) : time;
    };
    return {pollingTime,
            Field::text(QStringLiteral("userType")),
            Field::number(QStringLiteral("roomAdmin"), true),
            Field::number(QStringLiteral("visitor")),
            Field::text(QStringLiteral("clientID")),
            Field::text(QStringLiteral("id"))};
}

QvliveListSorts::Sort QvliveListSorts::messageList()
{
    return {Field::number(QStringLiteral("messageSID"))};
}

QvliveListSorts::Sort QvliveListSorts::voteOptionList()
{
    return {Field::number(QStringLiteral("NO"))};
}

QvliveListSorts::Sort QvliveListSorts::shareFileList()
{
    return {Field::number(QStringLiteral("id"), true)};
}
