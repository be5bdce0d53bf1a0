/*
 * Exercises ObservableList from two sides: the order and content it shows after sorting, filtering
 * and edits, and the change notices it sends. Small fixed lists pin down single rules, with Spy
 * recording the arguments of one signal and ids() turning the shown items into a list that is easy
 * to compare. The last test makes random edits and keeps a mirror fed by the notices alone, so a
 * wrong index or a missing notice shows up as a difference.
 */
#include "platform/binding/ObservableList.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::binding;
using platform::Value;

namespace {

// Records the arguments of every emission of one list signal.
class Spy
{
public:
    // Args is deduced from the signal, so one constructor serves signals with one, two or no
    // arguments. A signal without arguments is recorded as an empty list, and size() still counts
    // it.
    template <typename... Args>
    Spy(ObservableListBase *list, void (ObservableListBase::*signal)(Args...))
    {
        QObject::connect(list, signal, &m_context, [this](Args... args) { m_calls.append(QList<int>{int(args)...}); });
    }
    qsizetype size() const { return m_calls.size(); }
    bool isEmpty() const { return m_calls.isEmpty(); }
    const QList<int> &operator[](qsizetype i) const { return m_calls[i]; }

private:
    // The context of the connection: when the spy goes out of scope, its destruction disconnects
    // the lambda, which holds a pointer to the spy.
    QObject m_context;
    QList<QList<int>> m_calls;
};

// The queue number is a Value and not an int, so that tests can also pass it as text or leave it
// undefined.
Value user(const QString &id, const QString &userType, int onMic, Value micNO, int roomAdmin)
{
    Value v = Value::object();
    v.set("id", id);
    v.set("userType", userType);
    v.set("onMic", onMic);
    v.set("micNO", micNO);
    v.set("roomAdmin", roomAdmin);
    return v;
}

// Reads the shown items, after sort and filter, not the source. Integer ids come back as text as
// well.
QStringList ids(const ObservableList<Value> &list)
{
    QStringList out;
    for (const Value &v : list.items())
        out.append(v.get("id").toString());
    return out;
}

// Earlier keys decide first and later ones only break ties, so id settles the order of users who
// are equal in everything else. The true flag makes a key descending.
ObservableList<Value>::Sort userSort()
{
    using F = SortField<Value>;
    return {F::text("userType"), F::number("onMic", true), F::number("micNO"), F::number("roomAdmin", true),
            F::text("id")};
}

} // namespace

TEST(ObservableList, MultiKeySortKeepsOrderAsItemsArrive)
{
    ObservableList<Value> list;
    list.append(user("u1", "isUser", 0, 0, 0));
    list.append(user("s1", "isServer", 0, 0, 0));
    list.append(user("a1", "isAdmin", 0, 0, 0));
    // Three items are there before the sort is set and the others arrive after it, so both sorting
    // a whole list and placing single items are covered.
    list.setSort(userSort());
    EXPECT_EQ(ids(list), (QStringList{"a1", "s1", "u1"}));

    Spy added(&list, &ObservableListBase::itemsAdded);
    // Users on the microphone come first among users (descending), then by queue number as a
    // number (10 after 9), then room administrators first, then by id.
    list.append(user("u3", "isUser", 1, 10, 0));
    list.append(user("u2", "isUser", 1, 9, 0));
    list.append(user("u5", "isUser", 0, 0, 1));
    list.append(user("u4", "isUser", 0, 0, 0));
    EXPECT_EQ(ids(list), (QStringList{"a1", "s1", "u2", "u3", "u5", "u1", "u4"}));
    ASSERT_EQ(added.size(), 4);
    // The notice carries the index where the item is shown: a1 and s1 take 0 and 1, and 9 sorts
    // before the 10 of u3.
    EXPECT_EQ(added[1][0], 2);   // u2 went before u3, not to the end

    // A numeric key given as text still compares as a number; a missing one sorts last.
    list.insert(0, user("u6", "isUser", 1, "8", 0));
    list.append(user("u7", "isUser", 1, Value(), 0));
    EXPECT_EQ(ids(list), (QStringList{"a1", "s1", "u6", "u2", "u3", "u7", "u5", "u1", "u4"}));
}

TEST(ObservableList, TextVersusNumberComparison)
{
    auto make = [](std::initializer_list<const char *> keys) {
        QList<Value> items;
        for (const char *k : keys) {
            Value v = Value::object();
            v.set("id", k);
            items.append(v);
        }
        return items;
    };
    // As text "100" comes before "2", because only the first differing character counts; as
    // numbers the same keys give 2, 9, 10, 100.
    ObservableList<Value> list(make({"9", "10", "100", "2"}));
    list.setSort({SortField<Value>::text("id")});
    EXPECT_EQ(ids(list), (QStringList{"10", "100", "2", "9"}));
    list.setSort({SortField<Value>::number("id", true)});
    EXPECT_EQ(ids(list), (QStringList{"100", "10", "9", "2"}));
    list.clearSort();
    // The original order is back, so sorting must leave the source order untouched.
    EXPECT_EQ(ids(list), (QStringList{"9", "10", "100", "2"}));
}

TEST(ObservableList, NaNAndMissingKeysSortLastAscendingFirstDescending)
{
    QList<Value> items;
    for (Value key : {Value(3), Value(std::nan("")), Value(1), Value()}) {
        Value v = Value::object();
        // The id is the arrival position, which lets the expected lists below show whether ties
        // keep their order.
        v.set("id", int(items.size()));
        // An undefined key is left off the object altogether, so the last item has no "k" at all.
        if (!key.isUndefined())
            v.set("k", key);
        items.append(v);
    }
    ObservableList<Value> list(items);
    list.setSort({SortField<Value>::number("k")});
    EXPECT_EQ(ids(list), (QStringList{"2", "0", "1", "3"}));   // NaN and missing tie, stable
    list.setSort({SortField<Value>::number("k", true)});
    // Descending is not the ascending list reversed, which would give 3, 1, 0, 2: the tied items 1
    // and 3 keep their arrival order.
    EXPECT_EQ(ids(list), (QStringList{"1", "3", "0", "2"}));
}

TEST(ObservableList, FilterHidesWithoutLosingItems)
{
    ObservableList<int> list(QList<int>{5, 1, 4, 2, 3});
    Spy reset(&list, &ObservableListBase::reset);
    list.setFilter([](int v) { return v % 2 == 1; });
    EXPECT_EQ(list.items(), (QList<int>{5, 1, 3}));
    EXPECT_EQ(reset.size(), 1);

    Spy added(&list, &ObservableListBase::itemsAdded);
    list.append(6);   // hidden
    list.append(7);
    EXPECT_EQ(list.items(), (QList<int>{5, 1, 3, 7}));
    ASSERT_EQ(added.size(), 1);
    // Positions in notices refer to the shown list: 7 is the fourth visible item, although it
    // stands at index 6 in the source.
    EXPECT_EQ(added[0][0], 3);

    // The index is a shown position too, and the return value is the removed item. The source
    // loses the 1 as well, so clearing the filter does not bring it back.
    EXPECT_EQ(list.removeAt(1), 1);
    EXPECT_EQ(list.sourceItems(), (QList<int>{5, 4, 2, 3, 6, 7}));
    list.clearFilter();
    EXPECT_EQ(list.items(), (QList<int>{5, 4, 2, 3, 6, 7}));
}

TEST(ObservableList, ReplaceAndRefreshKeepSortedPlaces)
{
    ObservableList<int> list(QList<int>{30, 10, 20});
    // The first flag is the descending one, so false gives 10, 20, 30.
    list.setSort({SortField<int>{"value", false, true, [](int v) { return Value(v); }}});
    EXPECT_EQ(list.items(), (QList<int>{10, 20, 30}));

    Spy moved(&list, &ObservableListBase::itemMoved);
    Spy replaced(&list, &ObservableListBase::itemReplaced);
    // The 10 at shown index 0 becomes 25 and belongs after 20. That takes one move notice from 0
    // to 1 and one replace notice, where 1 is the place the item ends at.
    list.replace(0, 25);
    EXPECT_EQ(list.items(), (QList<int>{20, 25, 30}));
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved[0][0], 0);
    EXPECT_EQ(moved[0][1], 1);
    EXPECT_EQ(replaced.size(), 1);

    list.replace(2, 31);   // stays in place: a replace notice only
    EXPECT_EQ(moved.size(), 1);
    EXPECT_EQ(replaced.size(), 2);

    Spy removed(&list, &ObservableListBase::itemsRemoved);
    // The 0 is a default-constructed int and not an item of the list.
    EXPECT_EQ(list.removeAt(7), 0);   // out of range: nothing happens
    EXPECT_TRUE(removed.isEmpty());
    EXPECT_EQ(list.itemVariant(0).toInt(), 20);
    EXPECT_FALSE(list.itemVariant(3).isValid());
}

TEST(ObservableList, UnsortedInsertKeepsGivenPlace)
{
    ObservableList<int> list(QList<int>{1, 2, 3});
    list.insert(1, 9);
    // An index past the end is brought back to the end and does not drop the item.
    list.insert(99, 8);
    EXPECT_EQ(list.items(), (QList<int>{1, 9, 2, 3, 8}));
    EXPECT_EQ(list.indexOf(2), 2);
    list.setItems({4});
    EXPECT_EQ(list.items(), (QList<int>{4}));
    list.clear();
    EXPECT_TRUE(list.isEmpty());
}

// Drives a list through random edits and checks two things after each: what it shows is exactly
// what a fresh refresh() of its source builds, and a view that only follows the change notices
// shows the same items.
TEST(ObservableList, RandomEditsKeepShownOrderAndNoticesConsistent)
{
    // The serial tells items with equal keys apart, so a tie in the wrong order fails the
    // comparison.
    struct Item {
        int key;
        int serial;
        bool operator==(const Item &) const = default;
    };
    ObservableList<Item> list;
    QList<Item> mirror;
    QObject context;
    // Rows go in by rising index, so each insert position already exists in the mirror. The new
    // values are read from the list, which must hold them by the time it sends the notice.
    QObject::connect(&list, &ObservableListBase::itemsAdded, &context, [&](int index, int count) {
        for (int i = 0; i < count; ++i)
            mirror.insert(index + i, list.at(index + i));
    });
    QObject::connect(&list, &ObservableListBase::itemsRemoved, &context,
                     [&](int index, int count) { mirror.remove(index, count); });
    QObject::connect(&list, &ObservableListBase::itemMoved, &context, [&](int from, int to) { mirror.move(from, to); });
    QObject::connect(&list, &ObservableListBase::itemReplaced, &context,
                     [&](int index) { mirror[index] = list.at(index); });
    QObject::connect(&list, &ObservableListBase::reset, &context, [&] { mirror = list.items(); });

    const SortField<Item> byKey{"key", false, true, [](const Item &i) { return Value(i.key); }};
    const SortField<Item> byKeyDown{"key", true, true, [](const Item &i) { return Value(i.key); }};
    // A small generator with a fixed start, so that step numbers in failures can be repeated.
    // Unsigned overflow wraps by definition, and the low eight bits are dropped because they
    // repeat quickly in this kind of generator. The bound must be above 0.
    quint32 seed = 12345;
    auto next = [&seed](int bound) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(bound));
    };
    int serial = 0;
    for (int step = 0; step < 2000; ++step) {
        // Six possible keys make ties frequent.
        const Item item{next(6), serial++};
        switch (next(9)) {
        case 0: case 1: list.append(item); break;
        case 2: list.insert(next(list.size() + 1), item); break;
        // The index can equal the size, so edits just past the end are tried along with valid
        // ones.
        case 3: list.removeAt(next(list.size() + 1)); break;
        case 4: list.replace(next(list.size() + 1), item); break;
        // Sort and filter changes and clearing have a second, rarer draw, so that long runs of
        // edits happen under one setting and the list has time to grow.
        case 5: if (next(8) == 0) list.setSort(next(2) ? ObservableList<Item>::Sort{byKey}
                                                        : ObservableList<Item>::Sort{byKeyDown});
                break;
        // The lambda hides keys 0 and 3, two of the six.
        case 6: if (next(8) == 0) list.setFilter(next(2) ? ObservableList<Item>::Filter{}
                                                          : [](const Item &i) { return i.key % 3 != 0; });
                break;
        case 7: if (next(30) == 0) list.clearSort(); break;
        default: if (next(40) == 0) list.clear(); break;
        }
        const QList<Item> shown = list.items();
        // This has to come before refresh(): a reset notice from there would copy the list into
        // the mirror and cover up an earlier wrong notice.
        ASSERT_EQ(mirror, shown) << "step " << step;
        list.refresh();
        ASSERT_EQ(list.items(), shown) << "step " << step;
    }
}
