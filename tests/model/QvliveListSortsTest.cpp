/*
 * Checks the sort orders used for the room's lists. Each case fills a ValueList in mixed order,
 * sets one of the QvliveListSorts orders and reads one field back in list order. The items go in
 * before the sort, so setSort has to reorder what is already there; the user list also checks an
 * item that arrives afterwards. Many numbers are held as text, where a plain text compare would
 * give a different order.
 */
#include "model/QvliveListSorts.h"

#include <gtest/gtest.h>

using platform::Value;

namespace {

// Builds one list item. Values may be text or numbers, and the tests mix both as the sorts have to
// cope with either.
Value entry(std::initializer_list<std::pair<const char *, Value>> fields)
{
    Value v = Value::object();
    for (const auto &[name, value] : fields)
        v.set(QString::fromLatin1(name), value);
    return v;
}

// Reads one field of each item in the list's present order. The conversion to text lets a serial
// stored as the number 2 compare with "2".
QStringList ids(const qvlive::ValueList &list, const char *field = "id")
{
    QStringList out;
    for (const Value &item : list.items())
        out.append(item.get(QString::fromLatin1(field)).toString());
    return out;
}

// Each neighbouring pair is decided by a different key. The queue numbers 9 and 10 come before the
// assistant, so micNO outranks roomAdmin; 999999999 marks a user who is not queued. The listener
// has the lowest clientID but still comes last, because visitor is compared first. The two plain
// users tie up to clientID "2", and the id settles it.
TEST(QvliveListSorts, UserListOrdersByRoleSpeakingQueueRightsListenerClientAndId)
{
    qvlive::ValueList users;
    users.setItems({
        entry({{"id", "u-listener"}, {"userType", "isUser"}, {"onMic", 0}, {"micNO", 999999999}, {"roomAdmin", 0}, {"visitor", 1}, {"clientID", "1"}}),
        entry({{"id", "u-plain-b"}, {"userType", "isUser"}, {"onMic", 0}, {"micNO", 999999999}, {"roomAdmin", 0}, {"visitor", 0}, {"clientID", "2"}}),
        entry({{"id", "u-plain-a"}, {"userType", "isUser"}, {"onMic", 0}, {"micNO", 999999999}, {"roomAdmin", 0}, {"visitor", 0}, {"clientID", "2"}}),
        entry({{"id", "u-assistant"}, {"userType", "isUser"}, {"onMic", 0}, {"micNO", 999999999}, {"roomAdmin", 1}, {"visitor", 0}, {"clientID", "9"}}),
        entry({{"id", "u-queue-10"}, {"userType", "isUser"}, {"onMic", 0}, {"micNO", 10}, {"roomAdmin", 0}, {"visitor", 0}, {"clientID", "3"}}),
        entry({{"id", "u-queue-9"}, {"userType", "isUser"}, {"onMic", 0}, {"micNO", 9}, {"roomAdmin", 0}, {"visitor", 0}, {"clientID", "4"}}),
        entry({{"id", "u-speaker"}, {"userType", "isUser"}, {"onMic", 1}, {"micNO", 999999999}, {"roomAdmin", 0}, {"visitor", 0}, {"clientID", "5"}}),
        entry({{"id", "presenter"}, {"userType", "isServer"}, {"onMic", 0}, {"micNO", 999999999}, {"roomAdmin", 0}, {"visitor", 0}, {"clientID", "6"}}),
        entry({{"id", "admin"}, {"userType", "isAdmin"}, {"onMic", 0}, {"micNO", 999999999}, {"roomAdmin", 0}, {"visitor", 0}, {"clientID", "7"}}),
    });
    users.setSort(QvliveListSorts::userList());
    EXPECT_EQ(ids(users), (QStringList{"admin", "presenter", "u-speaker", "u-queue-9", "u-queue-10",
                                       "u-assistant", "u-plain-a", "u-plain-b", "u-listener"}));

    // A user arriving while the sort is set goes to their sorted place.
    users.append(entry({{"id", "u-queue-5"}, {"userType", "isUser"}, {"onMic", 0}, {"micNO", 5}, {"roomAdmin", 0}, {"visitor", 0}, {"clientID", "8"}}));
    // Queue number 5 goes ahead of 9, straight after admin, presenter and speaker, hence index 3.
    EXPECT_EQ(ids(users).indexOf("u-queue-5"), 3);
}

// Compared as text the serials would run 10, 100, 2, 9. One of them is stored as a number, so the
// sort has to convert both forms.
TEST(QvliveListSorts, MessageHistoryByNumericSerial)
{
    qvlive::ValueList messages;
    messages.setItems({entry({{"messageSID", "10"}}), entry({{"messageSID", "9"}}),
                       entry({{"messageSID", "100"}}), entry({{"messageSID", 2}})});
    messages.setSort(QvliveListSorts::messageList());
    EXPECT_EQ(ids(messages, "messageSID"), (QStringList{"2", "9", "10", "100"}));
}

// Text order would put "12" before "3", and would put "9" first in the descending file list. A
// higher file id counts as newer.
TEST(QvliveListSorts, VoteOptionsAscendingAndSharedFilesNewestFirst)
{
    qvlive::ValueList options;
    options.setItems({entry({{"NO", "3"}}), entry({{"NO", "1"}}), entry({{"NO", "12"}})});
    options.setSort(QvliveListSorts::voteOptionList());
    EXPECT_EQ(ids(options, "NO"), (QStringList{"1", "3", "12"}));

    qvlive::ValueList files;
    files.setItems({entry({{"id", "9"}}), entry({{"id", "11"}}), entry({{"id", "100"}})});
    files.setSort(QvliveListSorts::shareFileList());
    EXPECT_EQ(ids(files), (QStringList{"100", "11", "9"}));
}

// An empty pollingTime comes before any time, and among those users roomAdmin 1 goes first; the
// input has them the other way round, so insertion order cannot pass. The times are digits of
// equal length from year down to second, so the smaller one is the earlier: 101000 before 101500.
TEST(QvliveListSorts, PollingListLeastRecentlyPolledFirst)
{
    qvlive::ValueList polling;
    polling.setItems({
        entry({{"id", "b"}, {"pollingTime", "20241216101500"}, {"userType", "isUser"}, {"roomAdmin", 0}}),
        entry({{"id", "never-user"}, {"pollingTime", ""}, {"userType", "isUser"}, {"roomAdmin", 0}}),
        entry({{"id", "never-assistant"}, {"pollingTime", ""}, {"userType", "isUser"}, {"roomAdmin", 1}}),
        entry({{"id", "a"}, {"pollingTime", "20241216101000"}, {"userType", "isUser"}, {"roomAdmin", 0}}),
    });
    polling.setSort(QvliveListSorts::tmpPollingList());
    EXPECT_EQ(ids(polling), (QStringList{"never-assistant", "never-user", "a", "b"}));
}

} // namespace
