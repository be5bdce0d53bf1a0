// The room model reaches the application only through the services the application installs.
#include "model/ModelNeighbours.h"
#include "platform/http/HttpOutcome.h"
#include "support/SourceTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Stands in for the application's services. Lookups return text built from their arguments, and
// actions append one line each to calls, so a test can check both the arguments and the order by
// comparing a single list.
class RecordingServices : public ModelServices
{
public:
    QString config(const QString &key) const override { return key == "domain" ? "school.example" : "null"; }
    QString lang(const QString &key) const override { return "<" + key + ">"; }
    QString langs(const QString &key, const QList<platform::Value> &values) const override
    {
        // value(0) yields a default Value for an empty list, so a call without arguments does not
        // index out of range.
        return "<" + key + ":" + values.value(0).toString() + ">";
    }
    void changeLanguage(const QString &code) override { calls << "lang " + code; }
    void exitClient() override { calls << "exit"; }
    bool downloadFile(const QUrl &url, const QString &name) override
    {
        calls << "download " + url.toString() + " " + name;
        return true;
    }
    void playSound(const QUrl &url, int loop) override { calls << "ring " + url.toString() + " " + QString::number(loop); }
    // Answers before returning, so a test can read the reply on the next line. The fault handler
    // is not used.
    void httpLoader(const QString &url, const platform::Value &params, ResultHandler onResult, FaultHandler,
                    const QString &method, bool, QObject *) override
    {
        calls << method + " " + url + " " + params.get("action").toString();
        onResult("<ok/>");
    }
    // Records the request without answering it.
    void requestURL(const QString &url, ResultHandler, bool) override { calls << "GET " + url; }
    bool forwardURL(const QString &url, const platform::Value &, const QString &, const QString &window) override
    {
        calls << "open " + url + " " + window;
        return true;
    }

    mutable QStringList calls;
};

// ModelNeighbours holds its services and hooks in static state, which would otherwise carry over
// from one test to the next.
class ModelNeighboursTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The services are a local of the test body and are already destroyed here, so the pointer
        // must be dropped. reset() alone would not do that: it clears the hooks but keeps the
        // services.
        ModelNeighbours::install(nullptr);
        ModelNeighbours::reset();
    }
};

TEST_F(ModelNeighboursTest, InstalledServicesAnswerEveryRequestOfTheModel)
{
    RecordingServices services;
    ModelNeighbours::install(&services);
    EXPECT_EQ(ModelNeighbours::config("domain"), "school.example");
    EXPECT_EQ(ModelNeighbours::config("other"), "");     // "null" reads as empty
    EXPECT_EQ(ModelNeighbours::lang("Public_All"), "<Public_All>");
    EXPECT_EQ(ModelNeighbours::langs("Tip", {platform::Value(3)}), "<Tip:3>");
    ModelNeighbours::changeLanguage("en");
    ModelNeighbours::exitApplication();
    EXPECT_TRUE(ModelNeighbours::offerDownload(QUrl("http://h/f.txt"), "f.txt"));
    // Reaches the services as a plain requestURL(), hence the "GET" line in the expected list.
    ModelNeighbours::fetchAhead(QUrl("http://h/ahead"));
    ModelNeighbours::ring(QUrl("http://h/ring.mp3"), 1);
    EXPECT_TRUE(ModelNeighbours::forwardURL("http://h/page"));
    platform::Value params = platform::Value::object();
    params.set("action", "roomInfo");
    QString reply;
    ModelNeighbours::httpLoader("http://h/app", params, [&](const QString &data) { reply = data; }, {});
    EXPECT_EQ(reply, "<ok/>");
    // The lookups above leave no line. "_blank" and "POST" were not passed by this test: they are
    // the defaults ModelNeighbours fills in.
    EXPECT_EQ(services.calls, QStringList({"lang en", "exit", "download http://h/f.txt f.txt", "GET http://h/ahead",
                                           "ring http://h/ring.mp3 1", "open http://h/page _blank", "POST http://h/app roomInfo"}));
}

TEST_F(ModelNeighboursTest, HooksTakePrecedenceAndResetKeepsTheServices)
{
    RecordingServices services;
    ModelNeighbours::install(&services);
    int exits = 0;
    // From here a hook answers in place of the installed services, for an action as well as for a
    // lookup.
    ModelNeighbours::exitClient = [&] { ++exits; };
    ModelNeighbours::configLookup = [](const QString &) { return QStringLiteral("hooked"); };
    ModelNeighbours::exitApplication();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(ModelNeighbours::config("domain"), "hooked");
    ModelNeighbours::reset();
    EXPECT_EQ(ModelNeighbours::services(), &services);
    // The same key now gives the services' answer again, which shows that the hook is gone and not
    // merely overruled.
    EXPECT_EQ(ModelNeighbours::config("domain"), "school.example");
}

TEST_F(ModelNeighboursTest, WithoutServicesTextsAreEmptyAndARequestEndsInOneFault)
{
    // Checks the starting point: no earlier test may have left its services installed.
    EXPECT_EQ(ModelNeighbours::services(), nullptr);
    EXPECT_EQ(ModelNeighbours::config("domain"), "");
    EXPECT_EQ(ModelNeighbours::lang("Public_All"), "");
    EXPECT_FALSE(ModelNeighbours::offerDownload(QUrl("http://h/f"), "f"));
    EXPECT_FALSE(ModelNeighbours::forwardURL("http://h/page"));
    ModelNeighbours::exitApplication();       // nothing to end, and no crash
    // Both counters are read right after the call, so the fault has to arrive before httpLoader()
    // returns.
    int results = 0, faults = 0;
    ModelNeighbours::httpLoader("http://h/app", platform::Value::object(), [&](const QString &) { ++results; },
                                [&](const platform::http::HttpFault &) { ++faults; });
    EXPECT_EQ(results, 0);
    EXPECT_EQ(faults, 1);
}

// The model is below the application: none of its files includes the application's headers.
TEST(ModelLayering, ModelIncludesNothingOfTheApplication)
{
    // Allows blanks around the hash and the keyword, so `#  include "app/X.h"` matches. The quote
    // must stand right before app/, so "model/app/X.h" does not.
    const QRegularExpression upward(QStringLiteral("#\\s*include\\s*\"app/"));
    QDirIterator files(testsupport::sourceDir() + QStringLiteral("/src/model"), {"*.h", "*.cpp"}, QDir::Files,
                       QDirIterator::Subdirectories);
    // Counts the files read, because a wrong source folder would give an empty walk in which no
    // expectation could fail.
    int seen = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ++seen;
        // A match does not stop the loop, so one run names each offending file.
        EXPECT_FALSE(upward.match(QString::fromUtf8(file.readAll())).hasMatch()) << file.fileName().toStdString();
    }
    EXPECT_GT(seen, 0);
}

} // namespace
