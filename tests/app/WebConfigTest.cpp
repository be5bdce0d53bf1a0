/*
 * Checks WebConfig's loading of an XML configuration against files written to a temporary
 * directory. The fixture points ProgramLocation's base at that directory and drops the shared
 * holder, then load() makes the first getInstance call and runs events until a result or a fault
 * has been counted. A test has to write its file before load(), because later getInstance calls
 * ignore their arguments and start nothing. The last test needs no fixture: it checks the form of
 * the address and how it resolves against a base.
 */
#include "app/ProgramLocation.h"
#include "app/WebConfig.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

class WebConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The closing slash matters: resolving a relative URL replaces the last path segment, so
        // without it webConfig.xml would be looked for beside the temporary directory and not in
        // it.
        ProgramLocation::setBase(QUrl::fromLocalFile(m_dir.path() + "/"));
        // The holder is shared by the whole process; one left by an earlier test would be returned
        // as it is, and the callbacks given in load() would be ignored.
        WebConfig::destroyInstanceForTesting();
    }
    void TearDown() override
    {
        WebConfig::destroyInstanceForTesting();
        ProgramLocation::setBase(QUrl());
    }

    void writeFile(const QString &name, const QByteArray &content)
    {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Starts the load as start-up does and waits (bounded) for its one outcome.
    void load()
    {
        // A test may load several times, so both counts start again from nothing.
        m_results = 0;
        m_faults.clear();
        WebConfig *config = WebConfig::getInstance(
            [this] {
                ++m_results;
                // Noted inside the callback, since a look after load() could not tell whether the
                // document was there before the caller was told.
                m_xmlSetWhenCalled = WebConfig::getInstance()->xml() != nullptr;
            },
            WebConfig::configAddress(), [this](const QString &reason) { m_faults << reason; });
        EXPECT_EQ(m_results + m_faults.size(), 0) << "nothing arrives inside getInstance";
        EXPECT_EQ(config->xml(), nullptr);
        QEventLoop loop;
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        guard.start(5000);
        while (m_results + m_faults.size() == 0 && guard.isActive())
            loop.processEvents(QEventLoop::WaitForMoreEvents);
    }

    QTemporaryDir m_dir;
    int m_results = 0;
    QStringList m_faults;
    bool m_xmlSetWhenCalled = false;
};

} // namespace

TEST_F(WebConfigTest, LoadsTheDocumentBeforeTellingTheCaller)
{
    writeFile("webConfig.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<config><tipSize>3</tipSize><http_url>\n  http://web.example/app\n</http_url>"
                               "<cdata><![CDATA[a<b]]></cdata>"
                               "<empty/><lang><node key=\"zh_CN\" value=\"中文\"/><node key=\"en\" value=\"English\"/></lang>"
                               "</config>");
    load();
    ASSERT_EQ(m_results, 1);
    EXPECT_TRUE(m_faults.isEmpty());
    EXPECT_TRUE(m_xmlSetWhenCalled);
    WebConfig *config = WebConfig::getInstance();
    EXPECT_EQ(config->key("tipSize"), "3");
    // The file has a line break and spaces around this address; key() gives it back trimmed.
    EXPECT_EQ(config->key("http_url"), "http://web.example/app");
    EXPECT_EQ(config->key("cdata"), "a<b");
    // An empty element and an absent one both read as empty text, so key() alone cannot tell them
    // apart.
    EXPECT_EQ(config->key("empty"), "");
    EXPECT_EQ(config->key("absent"), "");
    const auto names = config->select("/*/lang/node/@value");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(QString::fromUtf8(names[0].attribute().value()), QString::fromUtf8("中文"));
    EXPECT_TRUE(config->select("][ not a path").empty());
}

TEST_F(WebConfigTest, LaterCallsReturnTheFirstHolderAndIgnoreTheirArguments)
{
    writeFile("webConfig.xml", "<config><a>1</a></config>");
    load();
    ASSERT_EQ(m_results, 1);
    bool otherCalled = false;
    WebConfig *first = WebConfig::getInstance();
    WebConfig *second = WebConfig::getInstance([&] { otherCalled = true; }, "elsewhere.xml",
                                               [&](const QString &) { otherCalled = true; });
    EXPECT_EQ(first, second);
    // Gives a callback that was wrongly queued the chance to run before the flag is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(otherCalled);
    EXPECT_EQ(m_results, 1);
}

TEST_F(WebConfigTest, MissingOrUnparsableFilesAreFaultsAndLeaveNoDocument)
{
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"missing", QByteArray()},
        {"not XML", "this is not xml"},
        {"unclosed", "<config><a>1</a>"},
        {"empty", ""},
    };
    for (const auto &[label, content] : cases) {
        SCOPED_TRACE(label);
        // SetUp ran once for the whole loop, so each case drops the previous holder itself to get
        // a load of its own.
        WebConfig::destroyInstanceForTesting();
        QFile::remove(m_dir.filePath("webConfig.xml"));
        // The missing case leaves no file at all, while the empty case writes one of zero bytes.
        if (QByteArray(label) != "missing")
            writeFile("webConfig.xml", content);
        load();
        EXPECT_EQ(m_results, 0);
        EXPECT_EQ(m_faults.size(), 1);
        EXPECT_EQ(WebConfig::getInstance()->xml(), nullptr);
        EXPECT_EQ(WebConfig::getInstance()->key("a"), "");
    }
}

TEST(WebConfigAddressTest, AddressCarriesARandomQuery)
{
    const QString plain = WebConfig::configAddress();
    EXPECT_TRUE(plain.startsWith("webConfig.xml?rnd=")) << plain.toStdString();
    bool ok = false;
    const double rnd = plain.mid(QString("webConfig.xml?rnd=").size()).toDouble(&ok);
    EXPECT_TRUE(ok);
    EXPECT_GE(rnd, 0.0);
    EXPECT_LT(rnd, 1.0);
    EXPECT_TRUE(WebConfig::configAddress("http://host/app/").startsWith("http://host/app/webConfig.xml?rnd="));
    // The last segment, client.swf, gives way to the file name and the query survives.
    ProgramLocation::setBase(QUrl("http://host/app/client.swf"));
    EXPECT_EQ(ProgramLocation::resolve("webConfig.xml?rnd=0.5"), QUrl("http://host/app/webConfig.xml?rnd=0.5"));
    ProgramLocation::setBase(QUrl());
}
