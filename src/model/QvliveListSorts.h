#pragma once

#include "model/QvliveModelTypes.h"

// The sort orders of the room model's lists. A sort compares its fields in order and falls
// through to the next field on a tie; roles compare as text, so "isAdmin" < "isServer" <
// "isUser". Giving a list its sort keeps it in order as items are added.
class QvliveListSorts
{
public:
    using Sort = qvlive::ValueList::Sort;

    // Role, speaking first, queue position, assistants first, listeners, client, identifier.
    static Sort userList();
    // Least recently polled first, then as the user list.
    static Sort tmpPollingList();
    // Chat history by message serial number, as a number (text order would put "10" before "9").
    static Sort messageList();
    static Sort voteOptionList();
    // Newest shared file first.
    static Sort shareFileList();
};
