/*
 * Tests the single base model and the whiteboard settings it keeps in a local store. getWBLSO()
 * loads the settings into the model, first writing defaults drawn from language texts if nothing
 * is stored, and setWBLSO() changes one setting in the model and, where a stored object exists, in
 * the store. The instance and the default store folder are static state, so the fixture resets
 * both around each test. A restart is imitated by destroying the instance and leaving the folder
 * alone. PropertyChangeRecorder shows which writes were announced as changes.
 */
#include "framework/BaseModelLocator.h"
#include "framework/PropertyChangeRecorder.h"
#include "platform/store/LocalStore.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using platform::Value;

namespace {

// A base instance over a store folder of its own; every test starts with no base instance.
class BaseModelLocatorTest : public ::testing::Test
{
protected:
    // A fatal failure in here makes GoogleTest skip the test body, so no test runs against a
    // folder that could not be created.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::store::LocalStore::setDefaultFolder(m_dir.path());
        BaseModelLocator::destroyInstanceForTesting();
    }
    void TearDown() override
    {
        // Both resets undo static state that would otherwise reach the next test. The folder
        // setting must not go on naming the temporary directory, which is deleted together with
        // the fixture right after this.
        BaseModelLocator::destroyInstanceForTesting();
        platform::store::LocalStore::setDefaultFolder(QString());
    }

    // What the whiteboard settings store holds, as the storage utility sees it.
    Value stored() const { return platform::store::LocalStore().read(QStringLiteral("wbLSO15_")).get("obj"); }

    // Language texts as the language tables give them: absent keys are empty text; a key listed
    // with a null text has no value.
    static BaseModelLocator::LanguageLookup language(QHash<QString, QString> texts)
    {
        // The table is captured by value, so the returned function stays usable after the argument
        // is gone.
        return [texts](const QString &key) { return texts.contains(key) ? texts.value(key) : QStringLiteral(""); };
    }

    // Created before SetUp() and removed after TearDown(), so the folder exists for the whole
    // test.
    QTemporaryDir m_dir;
};

TEST_F(BaseModelLocatorTest, GetInstanceCreatesOneInstanceAndRefusesASecondConstruction)
{
    BaseModelLocator *first = BaseModelLocator::getInstance();
    EXPECT_EQ(first, BaseModelLocator::getInstance());
    // Caught by hand instead of with EXPECT_THROW, so that the message can be compared too.
    try {
        BaseModelLocator second;
        FAIL() << "a second base model was constructed";
    } catch (const std::logic_error &error) {
        EXPECT_STREQ(error.what(), "Only one BaseModelLocator instance should be instantiated");
    }
    // The refused construction must leave the registered instance in place.
    EXPECT_EQ(first, BaseModelLocator::getInstance());
}

TEST_F(BaseModelLocatorTest, GetSubInstanceRegistersOnlyTheFirstModel)
{
    auto *given = new BaseModelLocator();
    EXPECT_EQ(BaseModelLocator::getSubInstance(given), given);
    EXPECT_EQ(BaseModelLocator::getInstance(), given);
    // Once a model is registered the argument no longer counts: even a null pointer gets the first
    // model back.
    EXPECT_EQ(BaseModelLocator::getSubInstance(nullptr), given);
}

TEST_F(BaseModelLocatorTest, InitialValues)
{
    // These are the values before any load. They differ from the defaults a first load brings:
    // wbLineAlpha is 0 here and becomes 1 there.
    BaseModelLocator *base = BaseModelLocator::getInstance();
    EXPECT_TRUE(base->app().isNull());
    EXPECT_TRUE(base->red5Method().isNull());
    EXPECT_TRUE(base->version().isNull());
    EXPECT_EQ(base->currentLang(), "");
    // In Qt a null QString compares equal to "", so the check above cannot tell the two apart.
    EXPECT_FALSE(base->currentLang().isNull());
    EXPECT_EQ(base->domain(), "");
    EXPECT_FALSE(base->wbHidePTB());
    EXPECT_EQ(base->wbMarkerShapeLineColor(), 0xFF0000);
    EXPECT_EQ(base->wbHighlightShapePrimaryColor(), 0xFFFF00);
    EXPECT_EQ(base->wbSimpleShapePrimaryColor(), 0xEAEAEA);
    EXPECT_EQ(base->wbFillColor(), 0xEAEAEA);
    EXPECT_EQ(base->wbTextAlign(), "left");
    EXPECT_EQ(base->wbTextFontSize(), 16);
    EXPECT_EQ(base->wbLineAlpha(), 0);
    EXPECT_EQ(BaseModelLocator::wbStoreName(), "wbLSO15_");
    // Base properties first, then the 31 persisted settings.
    EXPECT_EQ(base->propertyNames().size(), 7 + 31);
    // The order is fixed as well as the count of 38, with the persisted settings at the end.
    EXPECT_EQ(base->propertyNames().first(), "app");
    EXPECT_EQ(base->propertyNames().last(), "wbRoundRectangleFlag");
}

TEST_F(BaseModelLocatorTest, WritesAnnounceChangesOnlyAndNaNAlwaysCounts)
{
    BaseModelLocator *base = BaseModelLocator::getInstance();
    PropertyChangeRecorder recorder(base);

    base->setWbLineSize(0);            // unchanged
    base->setWbTextAlign("left");      // unchanged
    EXPECT_TRUE(recorder.events().isEmpty());

    base->setWbLineSize(4);
    ASSERT_EQ(recorder.events().size(), 1);
    EXPECT_EQ(recorder.events()[0].property, "wbLineSize");
    EXPECT_EQ(recorder.events()[0].source, base);
    EXPECT_EQ(recorder.events()[0].oldValue.toDouble(), 0);
    EXPECT_EQ(recorder.events()[0].newValue.toDouble(), 4);

    // NaN is unequal to itself, so the second write counts as a change although nothing looks
    // different. The three events are 0 to 4, 4 to NaN and NaN to NaN.
    base->setWbLineSize(std::nan(""));
    base->setWbLineSize(std::nan(""));
    ASSERT_EQ(recorder.count("wbLineSize"), 3);
    EXPECT_TRUE(std::isnan(recorder.events()[2].oldValue.toDouble()));
    EXPECT_TRUE(std::isnan(recorder.events()[2].newValue.toDouble()));
}

TEST_F(BaseModelLocatorTest, FirstStartWritesDefaultsFromTheLanguageTextsAndLoadsThem)
{
    BaseModelLocator *base = BaseModelLocator::getInstance();
    PropertyChangeRecorder recorder(base);
    // The recorder is attached before this call so that the changes made by loading are counted.
    BaseModelLocator::getWBLSO(language({{"WBMarkerShapeFactory_ShapeLineThickness", "3"},
                                         {"WBMarkerShapeFactory_ShapeAlpha", "0.5"},
                                         {"WBSimpleShapeFactory_ShapeLineThickness", QString()},
                                         {"WBSimpleShapeFactory_ShapeAlpha", "0.25"}}));

    const Value store = stored();
    ASSERT_TRUE(store.isObject());
    EXPECT_EQ(store.size(), 31);
    // Fields keep the order in which they were written, so the first one can be checked by
    // position.
    EXPECT_EQ(store.fields().first().first, "wbArrowShapeLineThickness");

    EXPECT_EQ(base->wbArrowShapeLineThickness(), 3);
    EXPECT_EQ(base->wbHighlightShapeLineThickness(), 3);
    EXPECT_EQ(base->wbSimpleShapeLineThickness(), 3);   // no text of its own: the marker's
    EXPECT_EQ(base->wbMarkerShapeAlpha(), 0.5);
    EXPECT_EQ(base->wbSimpleShapeAlpha(), 0.25);
    EXPECT_EQ(base->wbLineSize(), 3);
    EXPECT_EQ(base->wbFillAlpha(), 0.5);
    EXPECT_EQ(base->wbLineAlpha(), 1);
    EXPECT_EQ(base->wbFillColor(), 0xEAEAEA);
    EXPECT_EQ(base->wbTextAlign(), "left");
    EXPECT_EQ(base->wbTextFontSize(), 16);
    EXPECT_FALSE(base->wbTextBold());
    // Loading goes through the write accessors, so views bound to a setting follow it.
    EXPECT_EQ(recorder.count("wbLineAlpha"), 1);
    // The default fill colour equals the initial one, so writing it announces nothing, whereas
    // wbLineAlpha goes from 0 to 1 and is announced once.
    EXPECT_EQ(recorder.count("wbFillColor"), 0);
}

TEST_F(BaseModelLocatorTest, MissingOrBadLanguageTextsGiveAVisiblePen)
{
    // A pen 0 wide and fully transparent would draw nothing anybody sees.
    BaseModelLocator *base = BaseModelLocator::getInstance();
    // The marker has no thickness text, and its alpha text is not a number. The fallback runs one
    // way only: simple shapes borrow from the marker, but the marker does not take the 5 given for
    // simple shapes.
    BaseModelLocator::getWBLSO(language({{"WBSimpleShapeFactory_ShapeLineThickness", "5"},
                                         {"WBMarkerShapeFactory_ShapeAlpha", "thin"}}));
    EXPECT_EQ(base->wbArrowShapeLineThickness(), BaseModelLocator::kDefaultLineSize);
    EXPECT_EQ(base->wbMarkerShapeLineThickness(), BaseModelLocator::kDefaultLineSize);
    EXPECT_EQ(base->wbLineSize(), 2);
    EXPECT_EQ(base->wbSimpleShapeLineThickness(), 5);
    EXPECT_EQ(base->wbMarkerShapeAlpha(), BaseModelLocator::kDefaultAlpha);
    EXPECT_EQ(base->wbFillAlpha(), 1);
}

TEST_F(BaseModelLocatorTest, SettingsSurviveARestart)
{
    // The first load creates the stored object; without it the following writes would last only
    // for this run.
    BaseModelLocator::getWBLSO(language({{"WBMarkerShapeFactory_ShapeLineThickness", "3"}}));
    BaseModelLocator::setWBLSO("wbTextAlign", Value("center"));
    BaseModelLocator::setWBLSO("wbLineSize", Value(7));
    BaseModelLocator::setWBLSO("wbTextBold", Value(true));
    // A number given as text is converted, so the model holds 255 as a number.
    BaseModelLocator::setWBLSO("wbFillColor", Value("255"));
    EXPECT_EQ(BaseModelLocator::getInstance()->wbTextAlign(), "center");
    EXPECT_EQ(BaseModelLocator::getInstance()->wbFillColor(), 255);

    // A new run: a new base instance that reads the store.
    BaseModelLocator::destroyInstanceForTesting();
    // The pointer has to be fetched again after the instance was destroyed.
    BaseModelLocator *base = BaseModelLocator::getInstance();
    // A new instance starts from its initial values; the stored ones arrive only with getWBLSO().
    EXPECT_EQ(base->wbTextAlign(), "left");
    BaseModelLocator::getWBLSO(language({}));
    EXPECT_EQ(base->wbTextAlign(), "center");
    EXPECT_EQ(base->wbLineSize(), 7);
    EXPECT_TRUE(base->wbTextBold());
    EXPECT_EQ(base->wbFillColor(), 255);
    EXPECT_EQ(base->wbArrowShapeLineThickness(), 3);   // stored defaults are not rebuilt
    EXPECT_EQ(stored().get("wbTextAlign"), Value("center"));
}

TEST_F(BaseModelLocatorTest, SetWithoutAStoreHoldsForThisRunOnly)
{
    BaseModelLocator *base = BaseModelLocator::getInstance();
    PropertyChangeRecorder recorder(base);
    BaseModelLocator::setWBLSO("wbLineSize", Value(9));
    EXPECT_EQ(recorder.count("wbLineSize"), 1);
    EXPECT_EQ(base->wbLineSize(), 9);
    // setWBLSO() updates a stored object but does not create one.
    EXPECT_TRUE(stored().isNullish());
}

TEST_F(BaseModelLocatorTest, UnknownNameWritesTheStoreBackUnchanged)
{
    BaseModelLocator::getWBLSO(language({}));
    const Value before = stored();
    PropertyChangeRecorder recorder(BaseModelLocator::getInstance());
    BaseModelLocator::setWBLSO("wbHidePTB", Value(true));     // not a persisted setting
    BaseModelLocator::setWBLSO("nothing", Value(1));
    EXPECT_TRUE(recorder.events().isEmpty());
    EXPECT_EQ(stored(), before);
    EXPECT_FALSE(BaseModelLocator::getInstance()->wbHidePTB());
}

TEST_F(BaseModelLocatorTest, FieldsMissingFromAStoredObjectLoadAsNaNFalseOrNull)
{
    Value partial = Value::object();
    partial.set("wbLineSize", 2);
    Value document = Value::object();
    document.set("obj", partial);
    ASSERT_TRUE(platform::store::LocalStore().write("wbLSO15_", document));

    BaseModelLocator *base = BaseModelLocator::getInstance();
    // Set to true first, so that the false found below must come from the load and not from the
    // initial value.
    base->setWbTextBold(true);
    BaseModelLocator::getWBLSO(language({}));
    EXPECT_EQ(base->wbLineSize(), 2);
    // A stored object is taken as it is: a missing number becomes NaN and is not filled in from
    // the defaults.
    EXPECT_TRUE(std::isnan(base->wbFillColor()));
    EXPECT_FALSE(base->wbTextBold());
    EXPECT_TRUE(base->wbTextAlign().isNull());
}

TEST_F(BaseModelLocatorTest, NullAlignmentIsStoredAsTheTextNull)
{
    BaseModelLocator::getWBLSO(language({}));
    BaseModelLocator::setWBLSO("wbTextAlign", Value::null());
    // The null is turned into text before it reaches the model or the store, unlike a missing
    // field, which loads as a null string.
    EXPECT_EQ(BaseModelLocator::getInstance()->wbTextAlign(), "null");
    EXPECT_EQ(stored().get("wbTextAlign"), Value("null"));
}

TEST_F(BaseModelLocatorTest, WithoutWorkingStorageTheDefaultsStillApply)
{
    // A regular file where the store folder should be: nothing can be written.
    QFile blocker(m_dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // SetUp() had already chosen a usable folder, so it is replaced before the first load.
    platform::store::LocalStore::setDefaultFolder(blocker.fileName());

    BaseModelLocator::getWBLSO(language({{"WBMarkerShapeFactory_ShapeLineThickness", "2"}}));
    BaseModelLocator *base = BaseModelLocator::getInstance();
    EXPECT_EQ(base->wbLineSize(), 2);
    EXPECT_EQ(base->wbLineAlpha(), 1);
    // Nothing is stored; a setting holds for this run.
    BaseModelLocator::setWBLSO("wbLineSize", Value(5));
    EXPECT_EQ(base->wbLineSize(), 5);
}

TEST_F(BaseModelLocatorTest, DomainNamesTheStore)
{
    // The store name is derived from the domain, so the domain has to be set before loading.
    BaseModelLocator::getInstance()->setDomain("school.example");
    EXPECT_EQ(BaseModelLocator::wbStoreName(), "wbLSO15_school.example");
    BaseModelLocator::getWBLSO(language({}));
    // stored() reads the name without a domain, which this load must not have touched.
    EXPECT_TRUE(stored().isNullish());
    EXPECT_TRUE(platform::store::LocalStore().contains("wbLSO15_school.example"));
}

} // namespace
