/*
 * Exercises a store that keeps one JSON file per name in a folder, mostly by writing a value and
 * reading it back. Reads often go through a new LocalStore, so the value must come from disk and
 * not from memory. Names are encoded into file names, and the tests check that different names
 * never share a file or leave the folder. Failed writes and damaged files must give an error text,
 * with undefined as the value read. Each test works in its own temporary directory.
 */
#include "platform/store/LocalStore.h"
#include "platform/store/StoreName.h"
#include "platform/store/ValueJsonReader.h"
#include "platform/store/ValueJsonWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::Value;
using platform::store::LocalStore;
using platform::store::StoreName;
using platform::store::ValueJsonReader;
using platform::store::ValueJsonWriter;

namespace {

Value sampleSettings()
{
    Value pen = Value::object();
    pen.set("color", 0xFF0000);
    pen.set("alpha", 0.5);
    Value v = Value::object();
    v.set("zeta", "first field written");      // field order is kept, not sorted
    v.set("automaticLogin", "true");
    v.set("volume", 80);
    v.set("gain", 1.0);                         // a double that happens to be whole
    v.set("pens", Value::array({pen, Value::null(), Value::undefined()}));
    return v;
}

// sealedCount is 1 to match the single field set above it; a further field would need the count
// raised with dynamic off.
Value typedObject()
{
    Value v = Value::object("vo.Message");
    v.set("text", "hi");
    v.objectBodyRef()->sealedCount = 1;
    v.objectBodyRef()->dynamic = false;
    return v;
}

// An ordinary field called $type looks like the tag that the JSON form uses for special values, so
// it must come back as a plain field, with its neighbour intact.
Value objectWithTypeField(const Value &typeValue)
{
    Value v = Value::object();
    v.set("$type", typeValue);
    v.set("other", 1);
    return v;
}

std::vector<std::pair<const char *, Value>> roundTripCases()
{
    // JSON has no literal for NaN or the infinities, so they need a form of their own. The round
    // trip can compare NaN with == because Value treats two NaNs as equal, unlike double.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    platform::value::Externalizable ext;
    ext.className = "flex.messaging.io.ArrayCollection";
    ext.body = Value::array({1, "two"});
    // The explicit size is needed: the first byte is zero, and without a size the array would end
    // there and be empty.
    ext.raw = QByteArray("\x00\x01\xff", 3);
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so
    // negating that literal would give a wider type. 3.0 is there because a writer that printed it
    // as 3 would bring back an integer, which Value holds unequal to the double.
    return {
        {"undefined", Value::undefined()},
        {"null", Value::null()},
        {"true", Value(true)},
        {"int", Value(-2147483647 - 1)},
        {"whole double stays a double", Value(3.0)},
        {"negative zero", Value(-0.0)},
        {"fraction", Value(0.1 + 0.2)},
        {"large double", Value(1e300)},
        {"NaN", Value(nan)},
        {"infinities", Value::array({Value(inf), Value(-inf)})},
        {"text with escapes", Value(QString::fromUtf8("quote\" back\\ nl\n tab\t nul") + QChar(0) + QChar(0x1f))},
        {"non-ASCII text", Value(QString::fromUtf8("课堂 \xF0\x9F\x98\x80 é"))},
        {"lone surrogate", Value(QString(QChar(0xD800)) + "x")},
        {"empty text", Value("")},
        {"settings", sampleSettings()},
        {"empty object and array", Value::array({Value::object(), Value::array()})},
        {"typed object", typedObject()},
        {"field named $type", objectWithTypeField("undefined")},
        {"field named $type holding a tag", objectWithTypeField(Value::object())},
        {"date", Value::date(1700000000123.0)},
        {"bytes", Value::bytes(QByteArray("\x00\x10\x80\xff", 4))},
        {"externalizable", Value(ext)},
        {"XML", Value::array({Value::xml("<a b=\"1\">x</a>"), Value::xml("<doc/>", true)})},
    };
}

// folder() is a subfolder that the fixture does not create, so a first write has to make it.
// Listing from the directory above also shows files that landed outside the store.
class LocalStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString folder() const { return m_dir.filePath("stores"); }

    // Every file below the temporary directory, relative to it.
    QStringList allFiles() const
    {
        QStringList files;
        // Hidden files are included so that leftover temporary files are seen as well. Directories
        // are not listed.
        QDirIterator it(m_dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(m_dir.path()).relativeFilePath(it.next());
        return files;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(LocalStoreTest, ValuesComeBackEqualFromANewStoreObject)
{
    for (const auto &[label, value] : roundTripCases()) {
        SCOPED_TRACE(label);
        QString error;
        // Every case uses the same name, so each write also replaces the file of the case before.
        ASSERT_TRUE(LocalStore(folder()).write(QStringLiteral("rememberLocalSO-example.org"), value, &error))
            << error.toStdString();
        // A store object made afresh reads the file, as after a restart.
        const Value back = LocalStore(folder()).read(QStringLiteral("rememberLocalSO-example.org"), &error);
        EXPECT_EQ(back, value) << back.debugString().toStdString() << " from "
                               << ValueJsonWriter::write(value).toStdString();
        EXPECT_EQ(back.kind(), value.kind());
        EXPECT_TRUE(error.isEmpty());
    }
}

TEST_F(LocalStoreTest, NegativeZeroKeepsItsSign)
{
    LocalStore store(folder());
    ASSERT_TRUE(store.write("n", Value(-0.0)));
    // The sign bit is checked because -0.0 == 0.0 holds for doubles. The fallback 1 is positive,
    // so a value that was lost fails the test too.
    EXPECT_TRUE(std::signbit(store.read("n").numberOr(1)));
}

TEST_F(LocalStoreTest, AbsentStoreReadsUndefinedAndRemoveForgetsIt)
{
    LocalStore store(folder());
    EXPECT_TRUE(store.read("never-written").isUndefined());
    EXPECT_FALSE(store.contains("never-written"));

    ASSERT_TRUE(store.write("wbLSO15_example.org", Value(1)));
    ASSERT_TRUE(store.write("fontLocalSOexample.org", Value(2)));
    EXPECT_TRUE(store.contains("wbLSO15_example.org"));
    EXPECT_TRUE(store.remove("wbLSO15_example.org"));
    EXPECT_TRUE(store.read("wbLSO15_example.org").isUndefined());
    EXPECT_EQ(store.read("fontLocalSOexample.org"), Value(2));
    EXPECT_TRUE(store.remove("wbLSO15_example.org"));   // removing an absent store is fine

    QFile other(QDir(folder()).filePath("notes.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    store.removeAll();
    EXPECT_TRUE(store.read("fontLocalSOexample.org").isUndefined());
    EXPECT_TRUE(other.exists()) << "only store files are deleted";
}

TEST_F(LocalStoreTest, LaterWriteReplacesTheWholeValue)
{
    LocalStore store(folder());
    ASSERT_TRUE(store.write("settingLocalSO_150410example.org", sampleSettings()));
    // None of the earlier fields are repeated here, so a write that merged instead of replacing
    // would fail the comparison.
    Value smaller = Value::object();
    smaller.set("exitType", 1);
    ASSERT_TRUE(store.write("settingLocalSO_150410example.org", smaller));
    EXPECT_EQ(LocalStore(folder()).read("settingLocalSO_150410example.org"), smaller);
}

TEST_F(LocalStoreTest, HostileNamesStayInsideTheFolderAndKeepApart)
{
    const QString longName = QString(400, QChar('x'));
    // Several names are chosen to collide under a careless encoding. "a.b" becomes a%2Eb, which is
    // itself another name in the list; they stay apart because % is encoded too, giving a%252Eb.
    // The two long names differ only in their last character, so plain cutting would merge them.
    const QStringList names = {
        ".", "..", "../escape", "../../etc/passwd", "/absolute", "a/b", "a\\b", "C:evil", "kick.json",
        "kickLocalSO-../..-1", QString("nul") + QChar(0) + "byte", "%2E%2E", "a.b", "a%2Eb", "名字",
        "-", "_", longName, longName + "y", QString(60, QChar(0x4E00)),
    };
    LocalStore store(folder());
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        ASSERT_TRUE(store.write(names[i], Value(i)));
        const QString path = store.filePath(names[i]);
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(folder()).absolutePath());
        // Common file systems limit a file name to 255 bytes, not characters, hence the UTF-8
        // size.
        EXPECT_LE(QFileInfo(path).fileName().toUtf8().size(), 255);
    }
    // One file per name, all of them directly inside the store folder, and each value intact.
    const QStringList files = allFiles();
    EXPECT_EQ(files.size(), names.size()) << files.join(", ").toStdString();
    for (const QString &file : files)
        EXPECT_TRUE(file.startsWith("stores/") && file.count('/') == 1) << file.toStdString();
    // Reading starts only after the last write. If two names shared a file, the later index would
    // have replaced the earlier one and show up here.
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(LocalStore(folder()).read(names[i]), Value(i)) << names[i].toStdString();
}

TEST_F(LocalStoreTest, EncodedNamesUseOnlySafeCharacters)
{
    EXPECT_EQ(StoreName::fileBaseName("kickLocalSO-example.org-1001"), "kickLocalSO-example%2Eorg-1001");
    EXPECT_EQ(StoreName::fileBaseName(".."), "%2E%2E");
    EXPECT_EQ(StoreName::fileBaseName("a/b"), "a%2Fb");
    EXPECT_EQ(StoreName::fileBaseName("%"), "%25");
    EXPECT_TRUE(StoreName::fileBaseName("").isEmpty());
    // Each slash turns into three characters, so 300 of them make 900 before the name is cut.
    const QString cut = StoreName::fileBaseName(QString(300, QChar('/')));
    EXPECT_LE(cut.size(), StoreName::kMaxBaseNameLength);
    EXPECT_FALSE(cut.contains('/'));
}

TEST_F(LocalStoreTest, EmptyNameIsRefused)
{
    LocalStore store(folder());
    QString error;
    EXPECT_FALSE(store.write("", Value(1), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(store.read("").isUndefined());
    EXPECT_TRUE(allFiles().isEmpty());
}

TEST_F(LocalStoreTest, AStoreWithoutAFolderTouchesNoFiles)
{
    QFile other(m_dir.filePath("notes.json"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    const QString previous = QDir::currentPath();
    // Qt takes an empty directory path as the current directory. Moving there first means that a
    // stray write or a removeAll() gone wrong would show in allFiles().
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    // Braces are needed: with parentheses this line would declare a function.
    LocalStore store{QString()};
    EXPECT_FALSE(store.write("settings", Value(1)));
    EXPECT_TRUE(store.read("settings").isUndefined());
    store.removeAll();
    // The current directory belongs to the whole process, so it is put back before the temporary
    // directory is deleted.
    QDir::setCurrent(previous);
    EXPECT_EQ(allFiles(), QStringList{"notes.json"});
}

TEST_F(LocalStoreTest, FailedWriteReportsAndWritesNothing)
{
    // A regular file where the folder should be: the folder can never be made.
    QFile blocker(m_dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LocalStore store(m_dir.filePath("blocked/stores"));
    QString error;
    EXPECT_FALSE(store.write("rememberLocalSO-example.org", Value(1), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(store.read("rememberLocalSO-example.org").isUndefined());
}

TEST_F(LocalStoreTest, FailedCommitLeavesWhatWasThere)
{
    LocalStore store(folder());
    // A directory in place of the store file: the commit cannot replace it.
    const QString path = store.filePath("t");
    ASSERT_TRUE(QDir().mkpath(path));
    QString error;
    EXPECT_FALSE(store.write("t", Value("new"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(allFiles(), QStringList()) << "no temporary file is left behind";
}

TEST_F(LocalStoreTest, DamagedFilesReadAsAbsentWithAReason)
{
    LocalStore store(folder());
    // Nothing has been written through the store yet, so the folder must be made before files are
    // planted in it.
    ASSERT_TRUE(QDir().mkpath(folder()));
    // The 100000 open brackets would exhaust the stack of a reader that recursed without a limit.
    // "other format" holds a readable value, so only its format number can cause the refusal.
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"not JSON", "garbage"},
        {"truncated", "{\"format\":1,\"value\":{\"a\":"},
        {"other format", "{\"format\":2,\"value\":1}"},
        {"no format", "[1,2]"},
        {"deep nesting", QByteArray(100000, '[')},
        {"bad escape", "{\"format\":1,\"value\":\"\\x\"}"},
        {"trailing text", "{\"format\":1,\"value\":1} x"},
    };
    for (const auto &[label, text] : cases) {
        SCOPED_TRACE(label);
        QFile file(store.filePath("damaged"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        QString error;
        // Undefined is also what an absent store gives, so the error text has to carry the
        // difference.
        EXPECT_TRUE(store.read("damaged", &error).isUndefined());
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(ValueJsonReaderTest, ReadsOrdinaryJson)
{
    // The escapes d83d and de00 are a surrogate pair and must join into one character. "b" stands
    // before "a" to show that fields are not sorted.
    const auto v = ValueJsonReader::read(" { \"b\" : [1, 2.5, -3e2, \"\\u00e9\\ud83d\\ude00\"], \"a\": {\"$type\": \"mine\"} } ");
    ASSERT_TRUE(v.has_value());
    ASSERT_EQ(v->fields().size(), 2);
    EXPECT_EQ(v->fields().at(0).first, "b");
    EXPECT_EQ(v->get("b").at(0), Value(1));
    EXPECT_EQ(v->get("b").at(1), Value(2.5));
    // An exponent makes a double even when the result is whole, as in -3e2.
    EXPECT_EQ(v->get("b").at(2), Value(-300.0));
    EXPECT_EQ(v->get("b").at(3), Value(QString::fromUtf8("é\xF0\x9F\x98\x80")));
    // An unknown tag leaves the object as it is.
    EXPECT_EQ(v->get("a").get("$type"), Value("mine"));
    // 4294967296 is 2 to the power 32, too large for an int, so it is read as a double.
    EXPECT_EQ(ValueJsonReader::read("4294967296")->kind(), Value::Kind::Number);
    EXPECT_FALSE(ValueJsonReader::read("01").has_value());
    EXPECT_FALSE(ValueJsonReader::read("").has_value());
}
