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
    return {Field::text(QStringLiteral("pollingTime")),
            Field::text(QStringLiteral("userType")),
            Field::number(QStringLiteral("roomAdmin"), true),
            Field::text(QStringLiteral("visitor")),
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
