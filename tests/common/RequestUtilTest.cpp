/*
 * Runs the request helpers against a loopback HTTP server and checks what reaches the callbacks. A
 * request returns at once; its reply or fault arrives later through the event loop, so the tests
 * wait for the outcome before they compare results. Callbacks capture locals by reference, which
 * is another reason for each test to wait until its calls have ended. The last test needs no
 * server: it builds addresses and catches the opened ones with a replacement opener.
 */
#include "common/RequestUtil.h"

#include "LoopbackHttpServer.h"

#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <pugixml.hpp>

using platform::Value;
using platform::http::HttpFault;

namespace {

// Builds the request's fields in the order given; the expected query strings below rely on that
// order.
Value vars(std::initializer_list<std::pair<const char *, Value>> fields)
{
    Value v = Value::object();
    for (const auto &[name, value] : fields)
        v.set(name, value);
    return v;
}

class RequestUtilTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_server.listen()); }
    // A test's opener refers to that test's locals, so it is replaced before another test can call
    // it.
    void TearDown() override { RequestUtil::setUrlOpener({}); }

    // Waits (bounded) until `done` holds.
    static bool waitFor(const std::function<bool()> &done)
    {
        // The timer only runs out while events are processed, so the loop serves both the requests
        // and its own limit of five seconds. The condition is asked once more at the end, so
        // success in the last pass still counts.
        QEventLoop loop;
        QTimer guard;
        guard.setSingleShot(true);
        guard.start(5000);
        while (!done() && guard.isActive())
            loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
        return done();
    }

    LoopbackHttpServer m_server;
};

} // namespace

TEST_F(RequestUtilTest, LoaderHandsTheReplyTextToTheCallerBeforeTheBusyCursorGoes)
{
    m_server.respond("/web", 200, "<root><result>Success</result></root>");
    QStringList replies;
    QList<int> busyDuringCallback;
    int faults = 0;
    auto onResult = [&](const QString &data) {
        replies << data;
        busyDuringCallback << RequestUtil::busyCount();
    };
    auto onFault = [&](const HttpFault &) { ++faults; };
    RequestUtil::httpLoader(QString::fromLatin1(m_server.url("/web")), vars({{"action", "roomInfo"}, {"rnd", 0.5}}),
                            onResult, onFault, "GET", true);
    RequestUtil::httpLoader(QString::fromLatin1(m_server.url("/web")), vars({{"action", "queueCnt"}}), onResult,
                            onFault, "POST", true);
    // No events have been processed yet, so neither request can have ended and both are counted.
    EXPECT_EQ(RequestUtil::busyCount(), 2);
    ASSERT_TRUE(waitFor([&] { return replies.size() + faults == 2 && RequestUtil::busyCount() == 0; }));
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(replies, QStringList({"<root><result>Success</result></root>", "<root><result>Success</result></root>"}));
    // Two overlapping requests: busy until the second has ended, and each callback ran first.
    std::sort(busyDuringCallback.begin(), busyDuringCallback.end());
    // The first callback to run sees both requests counted, the second sees only itself. If the
    // count fell before the callback, the values would be 0 and 1. Sorting makes the order of the
    // replies irrelevant.
    EXPECT_EQ(busyDuringCallback, QList<int>({1, 2}));

    ASSERT_EQ(m_server.requests().size(), 2);
    QList<QByteArray> seen;
    for (const auto &request : m_server.requests())
        seen << request.method + " " + request.target + " " + request.body;
    std::sort(seen.begin(), seen.end());
    // The blank at the end of the GET entry is the separator before an empty body: GET puts the
    // fields in the address, POST in the body.
    EXPECT_EQ(seen, QList<QByteArray>({"GET /web?action=roomInfo&rnd=0.5 ", "POST /web action=queueCnt"}));
}

TEST_F(RequestUtilTest, FaultsReachTheFaultCallbackAndDropTheBusyCursor)
{
    // The reply carries a readable body, so it is the status 503 that makes it a fault.
    m_server.respond("/error", 503, "busy");
    int results = 0;
    QList<HttpFault> faults;
    RequestUtil::httpLoader(QString::fromLatin1(m_server.url("/error")), Value::null(), [&](const QString &) { ++results; },
                            [&](const HttpFault &f) { faults << f; }, "GET", true);
    // An address the client refuses is a fault too, never silence.
    RequestUtil::httpLoader("file:///etc/passwd", Value::null(), [&](const QString &) { ++results; },
                            [&](const HttpFault &f) { faults << f; }, "GET", true);
    ASSERT_TRUE(waitFor([&] { return faults.size() == 2 && RequestUtil::busyCount() == 0; }));
    EXPECT_EQ(results, 0);
}

TEST_F(RequestUtilTest, HttpSendParsesTheReplyAsXml)
{
    m_server.respond("/xml", 200, "<root><result>Success</result></root>");
    // The status is 200, so only the failed parse can turn this reply into a fault.
    m_server.respond("/text", 200, "not xml <");
    QString result;
    int faults = 0;
    RequestUtil::httpSend(QString::fromLatin1(m_server.url("/xml")), Value::null(),
                          [&](std::shared_ptr<const pugi::xml_document> doc) {
                              result = QString::fromUtf8(doc->child("root").child("result").text().get());
                          },
                          [&](const HttpFault &) { ++faults; });
    RequestUtil::httpSend(QString::fromLatin1(m_server.url("/text")), Value::null(),
                          [&](std::shared_ptr<const pugi::xml_document>) { result = "unexpected"; },
                          [&](const HttpFault &) { ++faults; });
    // Had the bad text reached the result callback, faults would stay 0 and the wait would time
    // out.
    ASSERT_TRUE(waitFor([&] { return !result.isEmpty() && faults == 1; }));
    EXPECT_EQ(result, "Success");
}

TEST_F(RequestUtilTest, RequestUrlReturnsTheCallAtOnce)
{
    m_server.respond("/speedTest.jpg", 200, "jpegbytes");
    QString data;
    platform::http::HttpCall *call = RequestUtil::requestURL(QString::fromLatin1(m_server.url("/speedTest.jpg")),
                                                             [&](const QString &d) { data = d; }, false);
    ASSERT_NE(call, nullptr);
    EXPECT_TRUE(data.isEmpty());
    // The spy is attached before events are processed again, so the end of the call cannot be
    // missed.
    QSignalSpy ended(call, &platform::http::HttpCall::ended);
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_EQ(data, "jpegbytes");
}

TEST_F(RequestUtilTest, ForwardUrlBuildsTheAddressAndOpensOnlyWebAddresses)
{
    struct Case {
        const char *url;
        const char *expected;
    };
    const Case cases[] = {
        {"http://h/p", "http://h/p?a=1&b=x%20y"},
        {"http://h/p?q=0", "http://h/p?q=0&a=1&b=x%20y"},
        {"?only", "?only?a=1&b=x%20y"},          // a '?' in first place is no query
    };
    // The number is written as 1 and the blank as %20; an address that already has a query is
    // continued with & instead of a second question mark.
    const Value data = vars({{"a", 1}, {"b", "x y"}});
    for (const auto &c : cases)
        EXPECT_EQ(RequestUtil::forwardAddress(c.url, data), c.expected) << c.url;
    EXPECT_EQ(RequestUtil::forwardAddress("http://h/p", Value::null()), "http://h/p");

    QList<std::pair<QUrl, QString>> opened;
    RequestUtil::setUrlOpener([&](const QUrl &url, const QString &window) {
        opened.append({url, window});
        return true;
    });
    EXPECT_TRUE(RequestUtil::forwardURL("http://h/file.doc"));
    // The address opened for this call carries no fields, and a null window name becomes _blank.
    // The next call names no method and gets the fields in its query.
    EXPECT_TRUE(RequestUtil::forwardURL("https://h/p", data, "get", QString()));     // not "GET": a POST
    EXPECT_TRUE(RequestUtil::forwardURL("http://h/p", data, QString(), ""));
    EXPECT_FALSE(RequestUtil::forwardURL("file:///etc/passwd"));
    EXPECT_FALSE(RequestUtil::forwardURL("javascript:alert(1)"));
    EXPECT_FALSE(RequestUtil::closeWin()) << "there is no hosting page to close";
    // Five addresses were tried, but the file and javascript ones never reach the opener.
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0], std::make_pair(QUrl("http://h/file.doc"), QString("_blank")));
    EXPECT_EQ(opened[1], std::make_pair(QUrl("https://h/p"), QString("_blank")));
    EXPECT_EQ(opened[2], std::make_pair(QUrl("http://h/p?a=1&b=x%20y"), QString("")));
}
