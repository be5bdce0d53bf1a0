/*
 * Tests properties that are declared through macros, announce their changes and can be reached by
 * name, along with bind() and the conversion of QVariant to Value. A sample base class, a class
 * derived from it and a class with static properties are each built from one property list, which
 * goes both to the macro in the class and to the table macro after it. Writes go through setters
 * or by name, and the events seen by a Recorder or a bound function show which of them counted as
 * changes. Static properties live as long as the process, so their tests share state.
 */
#include "platform/binding/Binding.h"
#include "platform/binding/ObservableList.h"
#include "platform/binding/ObservableProperties.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>

using namespace platform::binding;
using platform::Value;

namespace {

// Each entry gives type, getter, setter and initial value. The list is itself a macro taking P, so
// the class and its table can expand the same entries differently and cannot drift apart.
#define SAMPLE_BASE_PROPERTIES(P)                                                                \
    P(QString, account, setAccount, QString())                                                   \
    P(double, videoWidth, setVideoWidth, std::nan(""))

// Q_OBJECT inside a .cpp file needs the .moc include further down, or the meta-object code is not
// built.
class SampleBase : public ObservableObject
{
    Q_OBJECT
    CLASSROOM_PROPERTIES(SampleBase, SAMPLE_BASE_PROPERTIES)
};
CLASSROOM_PROPERTY_TABLE(SampleBase, SAMPLE_BASE_PROPERTIES)

class SampleRecord : public ObservableObject
{
    Q_OBJECT
};

// Covers the kinds that compare or convert in their own way: shared pointers, guarded widget
// pointers, Value and lists. The trailing underscore in virtual_ is there because virtual is a C++
// keyword.
#define SAMPLE_DERIVED_PROPERTIES(P)                                                             \
    P(int, roomZoom, setRoomZoom, 1)                                                              \
    P(QStringList, names, setNames, QStringList{"a", "b"})                                        \
    P(std::shared_ptr<SampleRecord>, record, setRecord, nullptr)                                  \
    P(QPointer<QWidget>, view, setView, nullptr)                                                  \
    P(Value, data, setData, Value())                                                              \
    P(ObservableListPtr<Value>, users, setUsers, makeObservableList<Value>())                     \
    P(double, virtual_, setVirtual, 0)

class SampleDerived : public SampleBase
{
    Q_OBJECT
    CLASSROOM_PROPERTIES(SampleDerived, SAMPLE_DERIVED_PROPERTIES)
};
CLASSROOM_PROPERTY_TABLE(SampleDerived, SAMPLE_DERIVED_PROPERTIES)

#define SAMPLE_STATIC_PROPERTIES(P)                                                              \
    P(bool, debugFlag, setDebugFlag, false)                                                       \
    P(double, scale, setScale, 1.0)

class SampleWithStatics
{
    CLASSROOM_STATIC_PROPERTIES(SampleWithStatics, SAMPLE_STATIC_PROPERTIES)
};
CLASSROOM_STATIC_PROPERTY_TABLE(SampleWithStatics, SAMPLE_STATIC_PROPERTIES)

struct Recorder
{
    QList<PropertyChangeEvent> events;
    void attach(ObservableObject *o)
    {
        // Connected without a context object, so the link lasts as long as the sender. The
        // recorder has to outlive further writes to the object it is attached to.
        QObject::connect(o, &ObservableObject::propertyChange,
                         [this](const PropertyChangeEvent &e) { events.append(e); });
    }
};

} // namespace

TEST(ObservableProperties, InitialValuesAreSetWithoutNotification)
{
    SampleDerived d;
    // Null and not merely empty, a difference that the change rule also respects.
    EXPECT_TRUE(d.account().isNull());
    EXPECT_TRUE(std::isnan(d.videoWidth()));
    EXPECT_EQ(d.roomZoom(), 1);
    EXPECT_EQ(d.names(), (QStringList{"a", "b"}));
    EXPECT_EQ(d.record(), nullptr);
    ASSERT_TRUE(d.users());
    EXPECT_EQ(d.users()->size(), 0);
}

TEST(ObservableProperties, ChangeNotifiesWithNameOldAndNewValue)
{
    SampleDerived d;
    Recorder r;
    r.attach(&d);
    d.setAccount("alice");
    d.setRoomZoom(3);
    d.setVirtual(1);   // a keyword-named property announces under its public name
    ASSERT_EQ(r.events.size(), 3);
    // The announced name has lost the underscore of virtual_.
    EXPECT_EQ(r.events[2].property, "virtual");
    EXPECT_EQ(r.events[0].source, &d);
    EXPECT_EQ(r.events[0].property, "account");
    EXPECT_TRUE(r.events[0].oldValue.toString().isNull());
    EXPECT_EQ(r.events[0].newValue.toString(), "alice");
    EXPECT_EQ(r.events[1].property, "roomZoom");
    EXPECT_EQ(r.events[1].oldValue.toInt(), 1);
    EXPECT_EQ(r.events[1].newValue.toInt(), 3);
}

TEST(ObservableProperties, EqualWritesStoreAndSendNothing)
{
    SampleDerived d;
    auto rec = std::make_shared<SampleRecord>();
    QWidget w;
    // These writes come before the recorder is attached, so only the repeated ones below could add
    // events.
    d.setAccount("bob");
    d.setRecord(rec);
    d.setView(&w);
    d.setData(Value("x"));
    Recorder r;
    r.attach(&d);
    // Builds a separate string with the same characters, so the comparison must be by content.
    d.setAccount(QString("bo") + "b");
    d.setRoomZoom(1);
    d.setRecord(rec);
    d.setView(&w);
    d.setData(Value("x"));
    // Equal to the initial value, which no setter has touched yet.
    d.setNames({"a", "b"});
    EXPECT_TRUE(r.events.isEmpty());
    // Records and views compare by identity: another object with the same content is a change.
    d.setRecord(std::make_shared<SampleRecord>());
    EXPECT_EQ(r.events.size(), 1);
}

TEST(ObservableProperties, NullAndEmptyTextDiffer)
{
    SampleDerived d;
    Recorder r;
    r.attach(&d);
    // This makes a text that is empty but not null. Qt's == calls the two equal, so the setter
    // needs more than a plain comparison to see a change here.
    d.setAccount(QString(0, QChar()));
    ASSERT_EQ(r.events.size(), 1);
    EXPECT_FALSE(d.account().isNull());
    d.setAccount(QString());
    EXPECT_EQ(r.events.size(), 2);
    EXPECT_TRUE(d.account().isNull());
}

TEST(ObservableProperties, NaNToNaNIsAChange)
{
    SampleDerived d;
    Recorder r;
    r.attach(&d);
    // The width starts as NaN, and NaN is not equal to itself, so this write counts. The first NaN
    // in data replaces undefined and the second replaces NaN, which makes three events.
    d.setVideoWidth(std::nan(""));
    d.setData(Value(std::nan("")));
    d.setData(Value(std::nan("")));
    ASSERT_EQ(r.events.size(), 3);
    EXPECT_TRUE(std::isnan(r.events[0].oldValue.toDouble()));
    EXPECT_TRUE(std::isnan(r.events[0].newValue.toDouble()));
    d.setVideoWidth(5);
    // Ordinary numbers still follow the rule: the first 5 is the fourth event and the second adds
    // none.
    d.setVideoWidth(5);
    EXPECT_EQ(r.events.size(), 4);
}

TEST(ObservableProperties, ChangeWithoutListenerStillStores)
{
    SampleDerived d;
    d.setRoomZoom(7);
    EXPECT_EQ(d.roomZoom(), 7);
    EXPECT_FALSE(d.hasPropertyChangeListener());
}

TEST(ObservableProperties, ByNameAccessCoversBaseAndDerivedTables)
{
    SampleDerived d;
    // Base properties come first, then the derived ones, each group in the order of its list.
    EXPECT_EQ(d.propertyNames(),
              (QStringList{"account", "videoWidth", "roomZoom", "names", "record", "view", "data", "users",
                           "virtual"}));
    EXPECT_TRUE(d.setPropertyValue(u"account", QString("carol")));
    EXPECT_EQ(d.account(), "carol");
    EXPECT_TRUE(d.setPropertyValue(u"videoWidth", 320));   // int converts to the double property
    EXPECT_EQ(d.videoWidth(), 320.0);
    EXPECT_TRUE(d.setPropertyValue(u"data", 12));
    EXPECT_EQ(d.data(), Value(12));
    EXPECT_EQ(d.property("roomZoom").toInt(), 1);
    EXPECT_EQ(d.property(QString("account")).toString(), "carol");
    EXPECT_EQ(d.propertyValue(u"record").value<std::shared_ptr<SampleRecord>>(), nullptr);

    EXPECT_FALSE(d.setPropertyValue(u"noSuchProperty", 1));
    // A widget pointer has no conversion to int, so the write is refused and the old value stays.
    EXPECT_FALSE(d.setPropertyValue(u"roomZoom", QVariant::fromValue(QPointer<QWidget>())));
    EXPECT_EQ(d.roomZoom(), 1);
    EXPECT_FALSE(d.propertyValue(u"noSuchProperty").isValid());
    // Null clears: null text, 0, a null pointer.
    EXPECT_TRUE(d.setPropertyValue(u"account", QVariant()));
    EXPECT_TRUE(d.account().isNull());
    // A null pointer inside a valid variant clears just like an invalid variant does, and for an
    // int that means 0.
    EXPECT_TRUE(d.setPropertyValue(u"roomZoom", QVariant::fromValue(nullptr)));
    EXPECT_EQ(d.roomZoom(), 0);
    d.setRecord(std::make_shared<SampleRecord>());
    EXPECT_TRUE(d.setPropertyValue(u"record", QVariant()));
    EXPECT_EQ(d.record(), nullptr);
    d.setRoomZoom(1);
    ASSERT_TRUE(d.findProperty(u"videoWidth"));
    EXPECT_EQ(d.findProperty(u"videoWidth")->type, QMetaType::fromType<double>());
    EXPECT_EQ(d.findProperty(u"data")->type, QMetaType::fromType<Value>());

    // A base object sees only its own table, even after derived objects linked theirs.
    SampleBase b;
    EXPECT_EQ(b.propertyNames(), (QStringList{"account", "videoWidth"}));
    EXPECT_FALSE(b.setPropertyValue(u"roomZoom", 2));
}

TEST(ObservableProperties, ByNameWriteFollowsTheChangeRule)
{
    SampleDerived d;
    Recorder r;
    r.attach(&d);
    // Equal to the initial 1, so the write by name sends nothing; only the 4 is announced.
    d.setPropertyValue(u"roomZoom", 1);
    d.setPropertyValue(u"roomZoom", 4);
    ASSERT_EQ(r.events.size(), 1);
    EXPECT_EQ(r.events[0].property, "roomZoom");
}

TEST(ObservableProperties, ClassLevelPropertiesAnnounceThroughTheClassDispatcher)
{
    auto &dispatcher = SampleWithStatics::staticEventDispatcher();
    QList<PropertyChangeEvent> events;
    // The dispatcher outlives this test while the lambda refers to a local list. The guard is
    // declared after that list and so is destroyed first, which ends the connection in time.
    QObject guard;
    QObject::connect(&dispatcher, &StaticPropertyDispatcher::propertyChange, &guard,
                     [&events](const PropertyChangeEvent &e) { events.append(e); });
    EXPECT_FALSE(SampleWithStatics::debugFlag());
    SampleWithStatics::setDebugFlag(true);
    SampleWithStatics::setDebugFlag(true);
    SampleWithStatics::setScale(std::nan(""));
    SampleWithStatics::setScale(std::nan(""));
    // One event for the flag, whose second write is equal, and two for the scale, because NaN
    // written over NaN counts.
    ASSERT_EQ(events.size(), 3);
    // There is no instance behind a static property, so the event names the class instead.
    EXPECT_EQ(events[0].source, nullptr);
    EXPECT_EQ(events[0].className, "SampleWithStatics");
    EXPECT_EQ(events[0].property, "debugFlag");
    EXPECT_FALSE(events[0].oldValue.toBool());
    EXPECT_TRUE(events[0].newValue.toBool());

    EXPECT_EQ(dispatcher.propertyNames(), (QStringList{"debugFlag", "scale"}));
    EXPECT_TRUE(dispatcher.setPropertyValue(u"scale", 2.5));
    EXPECT_EQ(SampleWithStatics::scale(), 2.5);
    EXPECT_EQ(dispatcher.propertyValue(u"debugFlag").toBool(), true);
    // Puts the shared flag back to the false expected at the top. The scale stays at 2.5, so a
    // later test has to set its own start.
    SampleWithStatics::setDebugFlag(false);
}

TEST(Binding, RunsAtOnceAndOnEveryChangeOfThatPropertyUntilContextDies)
{
    SampleDerived d;
    QList<int> seen;
    auto *context = new QObject;
    bind(&d, "roomZoom", context, [&seen](const QVariant &v) { seen.append(v.toInt()); });
    d.setRoomZoom(2);
    d.setAccount("ignored");
    d.setRoomZoom(2);
    // The 1 comes from the call made while binding and the 2 from the first change. The other
    // property and the equal write add nothing.
    EXPECT_EQ(seen, (QList<int>{1, 2}));
    delete context;
    d.setRoomZoom(5);
    EXPECT_EQ(seen, (QList<int>{1, 2}));
    // Deleting the context also removes the listener from the object, not just the call to the
    // function.
    EXPECT_FALSE(d.hasPropertyChangeListener());
}

TEST(Binding, ClassLevelAndNoArgumentForms)
{
    int runs = 0;
    {
        QObject context;
        SampleDerived d;
        bind(&d, "account", &context, [&runs] { ++runs; });
        d.setAccount("x");
        // One run while binding and one for the change.
        EXPECT_EQ(runs, 2);
    }
    QList<double> scales;
    {
        QObject context;
        // Set before binding so that the first value seen is 1, whatever an earlier test left
        // behind.
        SampleWithStatics::setScale(1);
        bind(SampleWithStatics::staticEventDispatcher(), "scale", &context,
             [&scales](const QVariant &v) { scales.append(v.toDouble()); });
        SampleWithStatics::setScale(3);
    }
    // The context has gone with its block, so this 4 must not show up in the list.
    SampleWithStatics::setScale(4);
    EXPECT_EQ(scales, (QList<double>{1, 3}));
}

#include "ObservablePropertiesTest.moc"

TEST(VariantValue, IntegersKeepTheirValueWhateverTheirWidthAndSign)
{
    // A value that fits an int stays an integer whatever type carried it: 2147483647 in a quint64
    // is still one. Beyond that range it becomes a double, as with 4000000000 or -3000000000. The
    // largest quint64 has no exact double and is compared with the nearest one.
    const struct
    {
        QVariant variant;
        Value expected;
    } cases[] = {
        {QVariant(7), Value(7)},
        {QVariant(qint64(-5)), Value(-5)},
        {QVariant(uint(4000000000u)), Value(4e9)},
        {QVariant(qint64(-3000000000)), Value(-3e9)},
        {QVariant(quint64(2147483647)), Value(2147483647)},
        {QVariant(quint64(18446744073709551615ull)), Value(18446744073709551615.0)},
        {QVariant(), Value::undefined()},
        {QVariant::fromValue(nullptr), Value::null()},
    };
    for (const auto &c : cases) {
        // An invalid variant has no type name, so the trace needs a text of its own.
        SCOPED_TRACE(c.variant.typeName() ? c.variant.typeName() : "invalid");
        EXPECT_EQ(valueFromVariant(c.variant), c.expected);
    }
}
