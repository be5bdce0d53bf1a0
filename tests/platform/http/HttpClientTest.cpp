/*
 * Tests the HTTP client against a loopback server in the same process, so requests cross a real
 * socket and can be inspected on arrival. send() returns a call at once, and its single outcome, a
 * result or a fault, comes later through the event loop; run() waits for it and collects both
 * kinds. Timeouts are tested either on a FakeClock, moved once the server holds the request, or
 * with a short real limit. Other cases look at how form fields travel, what reaches the console,
 * and how the shared client ends with the application.
 */
#include "LoopbackHttpServer.h"

#include "platform/device/Clock.h"
#include "platform/device/FakeClock.h"
#include "platform/http/HttpClient.h"
#include "support/ChildRun.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace platform::http;

namespace {

// Collects console lines while alive, to check what a request leaves there.
class ConsoleCapture
{
public:
    // qInstallMessageHandler() takes a plain function, so the lines go to a static list, emptied
    // when a capture begins. Two captures must not overlap, as they would share that list.
    ConsoleCapture() { s_lines.clear(); m_previous = qInstallMessageHandler(&ConsoleCapture::handler); }
    ~ConsoleCapture() { qInstallMessageHandler(m_previous); }
    QString all() const { return s_lines.join('\n'); }

private:
    // Lines are not handed on to the previous handler, so they are missing from the test output
    // while a capture lives; failing checks print them through all().
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message) { s_lines << message; }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// Records every outcome of one call; outcomes must number exactly one.
struct Outcomes
{
    QList<HttpResult> results;
    QList<HttpFault> faults;
    // Counts both kinds together, so a call that reported a result and then a fault would show as
    // 2.
    int count() const { return int(results.size() + faults.size()); }
};

class HttpClientTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_server.listen()); }

    // Sends and waits (bounded) for the one outcome.
    Outcomes run(const HttpRequest &request)
    {
        Outcomes out;
        HttpCall *call = m_client.send(request, &m_context, [&](const HttpResult &r) { out.results << r; },
                                       [&](const HttpFault &f) { out.faults << f; });
        // Attaching the spy after send() works only because the outcome comes from the event loop
        // and not from inside the call; the expectation below holds send() to that.
        QSignalSpy ended(call, &HttpCall::ended);
        EXPECT_EQ(out.count(), 0) << "never delivered inside send";
        EXPECT_TRUE(ended.wait(5000));
        return out;
    }

    LoopbackHttpServer m_server;
    HttpClient m_client;
    // Declared last and so destroyed first, then the client, and finally the server that the
    // client's connections lead to.
    QObject m_context;
};

} // namespace

TEST_F(HttpClientTest, GetCarriesTheFormInTheQueryAndReturnsTheText)
{
    m_server.respond("/web", 200, "<r><result>Success</result></r>");
    // The address already has a query, x=1, which the form fields must join rather than replace.
    // The text value holds the characters that would break a query if they were not encoded.
    const Outcomes out = run(HttpRequest::get(QUrl(m_server.url("/web?x=1")),
                                              {{"action", "roomInfo"}, {"text", "a+b &c=d/é"}}));
    ASSERT_EQ(out.results.size(), 1);
    EXPECT_EQ(out.faults.size(), 0);
    EXPECT_EQ(out.results[0].status, 200);
    EXPECT_EQ(out.results[0].text(), "<r><result>Success</result></r>");
    ASSERT_EQ(m_server.requests().size(), 1);
    const auto &request = m_server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    // Read still encoded, so that QUrlQuery splits only at the real separators; an & decoded too
    // early would cut the text value in two.
    const QUrlQuery query(QUrl(QString::fromLatin1(request.target)).query(QUrl::FullyEncoded));
    EXPECT_EQ(query.queryItemValue("x"), "1");
    EXPECT_EQ(query.queryItemValue("action"), "roomInfo");
    EXPECT_EQ(query.queryItemValue("text", QUrl::FullyDecoded), QString::fromUtf8("a+b &c=d/é"));
    EXPECT_TRUE(request.target.contains("a%2Bb")) << "a plus sign must not turn into a space";
}

TEST_F(HttpClientTest, PostSendsAFormBodyOrRawBytes)
{
    m_server.respond("/form", 200, "ok");
    m_server.respond("/upload", 200, "<r><fileName>1.jpg</fileName></r>");
    EXPECT_EQ(run(HttpRequest::postForm(QUrl(m_server.url("/form")), {{"a", "1"}, {"b", "x y"}})).results.size(), 1);
    // The length is given because the data contains a zero byte: built from the bare literal the
    // array would end after two bytes.
    const QByteArray jpeg("\xFF\xD8\x00\x01\xFF\xD9", 6);
    const Outcomes upload = run(HttpRequest::postBytes(QUrl(m_server.url("/upload")), jpeg));
    ASSERT_EQ(upload.results.size(), 1);
    EXPECT_EQ(upload.results[0].text(), "<r><fileName>1.jpg</fileName></r>");

    ASSERT_EQ(m_server.requests().size(), 2);
    EXPECT_EQ(m_server.requests()[0].method, "POST");
    EXPECT_EQ(m_server.requests()[0].target, "/form");
    EXPECT_EQ(m_server.requests()[0].body, "a=1&b=x%20y");
    EXPECT_EQ(m_server.requests()[0].headers.value("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(m_server.requests()[1].body, jpeg);
    EXPECT_EQ(m_server.requests()[1].headers.value("content-type"), "application/octet-stream");
}

// A local file goes out as the raw body, read as the transfer takes it; an unreadable one is a
// fault and nothing is sent.
TEST_F(HttpClientTest, PostStreamsALocalFile)
{
    m_server.respond("/run/", 200, ";jsessionid=A1");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 3145745 bytes: the odd 17 at the end mean that a transfer in power-of-two blocks also has to
    // get a short last piece right.
    QByteArray bytes(3 * 1024 * 1024 + 17, '\0');
    // The pattern repeats every 251 bytes, which does not line up with power-of-two blocks, so a
    // block lost or sent out of place would change the comparison.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    QFile file(dir.filePath("big.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out what QFile still buffers; the request opens the file by name and must
    // find all of it.
    file.close();
    const Outcomes sent = run(HttpRequest::postFile(QUrl(m_server.url("/run/")), file.fileName()));
    ASSERT_EQ(sent.results.size(), 1);
    EXPECT_EQ(sent.results[0].text(), ";jsessionid=A1");
    ASSERT_EQ(m_server.requests().size(), 1);
    EXPECT_EQ(m_server.requests()[0].method, "POST");
    EXPECT_EQ(m_server.requests()[0].headers.value("content-type"), "application/octet-stream");
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both three-megabyte bodies on a
    // mismatch.
    EXPECT_TRUE(m_server.requests()[0].body == bytes);

    const Outcomes missing = run(HttpRequest::postFile(QUrl(m_server.url("/run/")), dir.filePath("none.pdf")));
    EXPECT_EQ(missing.count(), 1);
    EXPECT_EQ(missing.faults.size(), 1);
    EXPECT_EQ(m_server.requests().size(), 1);
}

TEST_F(HttpClientTest, ErrorStatusesAndRefusedConnectionsAreFaults)
{
    m_server.respond("/broken", 500, "server error");
    const Outcomes serverError = run(HttpRequest::get(QUrl(m_server.url("/broken"))));
    ASSERT_EQ(serverError.faults.size(), 1);
    EXPECT_EQ(serverError.results.size(), 0);
    EXPECT_EQ(serverError.faults[0].reason, HttpFault::Reason::HttpStatus);
    EXPECT_EQ(serverError.faults[0].status, 500);

    const Outcomes missing = run(HttpRequest::get(QUrl(m_server.url("/nothing-here"))));
    ASSERT_EQ(missing.faults.size(), 1);
    EXPECT_EQ(missing.faults[0].status, 404);

    // A port nobody listens on.
    QTcpServer closed;
    // Port 0 lets the system choose a free port. Closing the listener leaves a number nobody
    // answers on, so the connection is refused.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    const Outcomes refused = run(HttpRequest::get(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port))));
    ASSERT_EQ(refused.count(), 1);
    ASSERT_EQ(refused.faults.size(), 1);
    EXPECT_EQ(refused.faults[0].reason, HttpFault::Reason::Network);
}

TEST_F(HttpClientTest, SilentServerTimesOutOnceOnTheFakeClock)
{
    platform::device::FakeClock clock;
    // Has to be in place before send(), so that the call's timeout runs on the fake clock.
    platform::device::ClockScope scope(&clock);
    m_server.hang("/hang");
    Outcomes out;
    HttpRequest request = HttpRequest::get(QUrl(m_server.url("/hang")));
    request.timeoutMs = 5000;
    HttpCall *call = m_client.send(request, &m_context, [&](const HttpResult &r) { out.results << r; },
                                   [&](const HttpFault &f) { out.faults << f; });
    QSignalSpy received(&m_server, &LoopbackHttpServer::requestReceived);
    // Waits in real time while the fake clock stands still, so the timeout cannot strike before
    // the request is out.
    ASSERT_TRUE(received.wait(5000));
    clock.advance(4999);
    EXPECT_EQ(out.count(), 0);
    QSignalSpy gone(&m_server, &LoopbackHttpServer::clientGone);
    QSignalSpy ended(call, &HttpCall::ended);
    // Goes from 4999 to the limit of 5000. The fault and the ended signal are checked straight
    // afterwards with no event loop in between, so both must come from within advance().
    clock.advance(1);
    ASSERT_EQ(out.faults.size(), 1);
    EXPECT_EQ(out.faults[0].reason, HttpFault::Reason::Timeout);
    EXPECT_EQ(ended.size(), 1);
    // The client gave up on the connection; nothing arrives after the fault.
    EXPECT_TRUE(gone.wait(5000));
    clock.advance(60'000);
    EXPECT_EQ(out.count(), 1);
}

TEST_F(HttpClientTest, DefaultTimeoutAppliesWithARealClock)
{
    m_server.hang("/hang");
    // The request sets no limit of its own, so the client's default ends it, well inside the five
    // seconds run() waits.
    m_client.setDefaultTimeoutMs(50);
    const Outcomes out = run(HttpRequest::get(QUrl(m_server.url("/hang"))));
    ASSERT_EQ(out.faults.size(), 1);
    EXPECT_EQ(out.faults[0].reason, HttpFault::Reason::Timeout);
}

TEST_F(HttpClientTest, PasswordsTravelInAPostBodyAndNeverReachTheConsole)
{
    m_server.respond("/login", 200, "ok");
    ConsoleCapture console;
    // Asked for as GET, as the login request is; the password field makes it a POST form.
    const Outcomes login = run(HttpRequest::get(QUrl(m_server.url("/login")),
                                                {{"action", "login"}, {"password", "s3cret-pw"}}));
    // A field called session does not tell that it is private, so the flag set below is what must
    // turn this GET into a POST form and keep tok-123 off the console.
    HttpRequest marked = HttpRequest::get(QUrl(m_server.url("/login")), {{"session", "tok-123"}});
    marked.secret = true;
    const Outcomes session = run(marked);
    // A request that fails: timed out on the fake clock once the server holds it, so that a busy
    // machine cannot time it out before it is sent.
    m_server.hang("/slow");
    // Outside the block, because the callbacks fill it there and it is read after the fake clock
    // has gone.
    Outcomes failing;
    {
        platform::device::FakeClock clock;
        platform::device::ClockScope scope(&clock);
        // Carries no flag: the field name roomPwd alone must be recognised, so the match cannot be
        // limited to the exact word password.
        HttpRequest slow = HttpRequest::get(QUrl(m_server.url("/slow")), {{"roomPwd", "s3cret-pw"}});
        slow.timeoutMs = 5000;
        QSignalSpy received(&m_server, &LoopbackHttpServer::requestReceived);
        HttpCall *call = m_client.send(slow, &m_context, [&](const HttpResult &r) { failing.results << r; },
                                       [&](const HttpFault &f) { failing.faults << f; });
        QSignalSpy ended(call, &HttpCall::ended);
        ASSERT_TRUE(received.wait(5000));
        clock.advance(5000);
        // The call may have ended already inside advance(). Waiting then would be for a second
        // signal that does not come, and the expectation would fail after five seconds.
        if (ended.isEmpty()) {
            EXPECT_TRUE(ended.wait(5000));
        }
    }

    EXPECT_EQ(login.results.size(), 1);
    EXPECT_EQ(session.results.size(), 1);
    EXPECT_EQ(failing.faults.size(), 1);
    ASSERT_EQ(m_server.requests().size(), 3);
    // All three were asked for as GET. Each must arrive as a POST with no query, since a target is
    // what servers and proxies commonly log.
    for (const auto &request : m_server.requests()) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_FALSE(request.target.contains('?')) << request.target.toStdString();
    }
    EXPECT_EQ(m_server.requests()[0].body, "action=login&password=s3cret-pw");
    EXPECT_FALSE(console.all().contains("s3cret")) << console.all().toStdString();
    EXPECT_FALSE(console.all().contains("tok-123")) << console.all().toStdString();
    EXPECT_TRUE(console.all().contains("/login")) << "the request itself is still logged";
}

TEST_F(HttpClientTest, APasswordWrittenIntoTheAddressStillTravelsInAPostBody)
{
    m_server.respond("/login", 200, "ok");
    m_server.respond("/page", 200, "ok");
    ConsoleCapture console;
    QUrl withQuery(m_server.url("/login"));
    withQuery.setQuery("user=ann&password=s3cret-pw");
    const Outcomes login = run(HttpRequest::get(withQuery, {{"action", "login"}}));
    QUrl withUserInfo(m_server.url("/page"));
    withUserInfo.setUserInfo("ann:s3cret-pw");
    const Outcomes page = run(HttpRequest::get(withUserInfo));
    // Qt's own error texts name the whole address; the fault's text must not.
    m_server.respond("/missing", 404, "");
    QUrl missing(m_server.url("/missing"));
    missing.setUserInfo("ann:s3cret-pw");
    const Outcomes lost = run(HttpRequest::get(missing));
    // The address still carries its user info, so it now holds two secrets, s3cret-pw and
    // s3cret-tok, and the search for "s3cret" covers both. The body is taken up by raw bytes, so
    // this case looks only at the fault's message.
    missing.setQuery("token=s3cret-tok");
    HttpRequest upload = HttpRequest::postBytes(missing, "bytes");
    upload.secret = true;
    const Outcomes lostUpload = run(upload);

    EXPECT_EQ(login.results.size(), 1);
    EXPECT_EQ(page.results.size(), 1);
    ASSERT_EQ(lost.faults.size(), 1);
    ASSERT_EQ(lostUpload.faults.size(), 1);
    EXPECT_FALSE(lost.faults[0].message.contains("s3cret")) << lost.faults[0].message.toStdString();
    EXPECT_TRUE(lost.faults[0].message.contains("/missing")) << lost.faults[0].message.toStdString();
    EXPECT_FALSE(lostUpload.faults[0].message.contains("s3cret")) << lostUpload.faults[0].message.toStdString();
    ASSERT_EQ(m_server.requests().size(), 4);
    EXPECT_EQ(m_server.requests()[0].method, "POST");
    EXPECT_FALSE(m_server.requests()[0].target.contains('?')) << m_server.requests()[0].target.toStdString();
    // The address's own query moves into the body ahead of the form fields, which is why action
    // comes last.
    EXPECT_EQ(m_server.requests()[0].body, "user=ann&password=s3cret-pw&action=login");
    EXPECT_FALSE(console.all().contains("s3cret")) << console.all().toStdString();
    EXPECT_TRUE(console.all().contains("/page")) << "the request itself is still logged";
}

TEST_F(HttpClientTest, OnlyWebAddressesGoOutUnlessLocalFilesAreAllowed)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("webConfig.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<config/>");
    file.close();
    const QUrl fileUrl = QUrl::fromLocalFile(file.fileName());

    // A local file without leave, two schemes that are not web ones, and an empty address with no
    // scheme. Each refusal still arrives through the event loop, because run() checks that nothing
    // is delivered inside send().
    for (const QUrl &url : {fileUrl, QUrl("javascript:window.close()"), QUrl("ftp://127.0.0.1/x"), QUrl()}) {
        SCOPED_TRACE(url.toString().toStdString());
        const Outcomes out = run(HttpRequest::get(url));
        ASSERT_EQ(out.faults.size(), 1);
        EXPECT_EQ(out.faults[0].reason, HttpFault::Reason::Refused);
    }
    HttpRequest local = HttpRequest::get(fileUrl);
    // The address is the one refused above; only this flag differs.
    local.allowLocalFiles = true;
    const Outcomes out = run(local);
    ASSERT_EQ(out.results.size(), 1);
    EXPECT_EQ(out.results[0].body, "<config/>");

    // The flag lifts the refusal, not the need for a readable file: an absent one still ends in a
    // single fault.
    local.url = QUrl::fromLocalFile(dir.filePath("absent.xml"));
    EXPECT_EQ(run(local).faults.size(), 1);
}

TEST(HttpRequestTest, FormFromAValueKeepsOrderAndTextForms)
{
    platform::Value v = platform::Value::object();
    // 0.25 is exact in binary, so its text is "0.25" with no rounding digits behind it.
    v.set("rnd", 0.25);
    v.set("roomID", 1001);
    v.set("flag", true);
    v.set("none", platform::Value::null());
    const FormFields form = HttpRequest::formFromValue(v);
    // Fields stay in the order they were set; sorted by name, flag would come first. Null becomes
    // the word null and not an empty value.
    EXPECT_EQ(form, (FormFields{{"rnd", "0.25"}, {"roomID", "1001"}, {"flag", "true"}, {"none", "null"}}));
    EXPECT_EQ(HttpRequest::encodeForm(form), "rnd=0.25&roomID=1001&flag=true&none=null");
}

// A reply is read up to the request's limit: beyond it the call is a fault, whether the size was
// announced or only found while reading.
TEST_F(HttpClientTest, RepliesLargerThanTheLimitAreFaults)
{
    m_server.respond("/big", 200, QByteArray(5000, 'x'));
    HttpRequest small = HttpRequest::get(QUrl(m_server.url("/big")));
    small.maxReplyBytes = 1000;
    const Outcomes refused = run(small);
    ASSERT_EQ(refused.count(), 1);
    ASSERT_EQ(refused.faults.size(), 1);
    EXPECT_EQ(refused.faults[0].reason, HttpFault::Reason::TooLarge);

    HttpRequest enough = HttpRequest::get(QUrl(m_server.url("/big")));
    // Exactly the size of the reply, so the limit itself is still allowed: 5000 bytes pass at 5000
    // and fail at 1000.
    enough.maxReplyBytes = 5000;
    const Outcomes taken = run(enough);
    ASSERT_EQ(taken.results.size(), 1);
    EXPECT_EQ(taken.results[0].body.size(), 5000);
    EXPECT_GE(HttpClient::kDefaultMaxReplyBytes, 1024 * 1024);
}

// A failed request leaves its own line on the console, and no complaint of Qt's about how the
// address was written out.
TEST_F(HttpClientTest, AFailedRequestLeavesNoQtWarning)
{
    ConsoleCapture console;
    // The path has no reply registered, so it ends in a 404. The encoded non-ASCII character makes
    // the decoded and the encoded address differ.
    const Outcomes missing = run(HttpRequest::get(QUrl(m_server.url("/nothing-here?room=%E4%B8%AD"))));
    ASSERT_EQ(missing.faults.size(), 1);
    // Both phrases belong to the warning Qt prints when a whole address is written out with
    // QUrl::FullyDecoded.
    EXPECT_FALSE(console.all().contains(QLatin1String("not permitted"))) << console.all().toStdString();
    EXPECT_FALSE(console.all().contains(QLatin1String("FullyDecoded"))) << console.all().toStdString();
}

// The application's client, and with it the thread that runs its connections, ends with the
// application: a client left over after it kept reconnecting while the process exited.
TEST(HttpClientInstanceTest, TheApplicationOwnsItsClient)
{
    // Checked first, because without an application a client with no parent would also satisfy the
    // comparison below, null against null.
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(HttpClient::instance().parent(), QCoreApplication::instance());
    EXPECT_EQ(&HttpClient::instance(), &HttpClient::instance());
}

// The program of the next test: it ends while requests of the application's client, a GET and
// a POST form, are still out.
TEST(HttpClientAtExit, ChildProgram)
{
    // In an ordinary run the variable is unset and the test skips itself; the parent test hands
    // the variable's name to runChildTest().
    if (qEnvironmentVariableIsEmpty("CLASSROOM_HTTP_EXIT_CHILD"))
        GTEST_SKIP() << "run by AProgramEndingWithRequestsOutLeavesNothingBehind";
    // Owned by the application and not by this body, so the server still holds both requests open
    // when the test has returned and the program begins to end.
    auto *server = new LoopbackHttpServer(QCoreApplication::instance());
    ASSERT_TRUE(server->listen());
    server->hang("/held");
    HttpClient::instance().send(HttpRequest::get(QUrl(server->url("/held"))));
    HttpClient::instance().send(HttpRequest::postForm(QUrl(server->url("/held")), {{"password", "s3cret"}}));
    // Returning sooner could end the program with a request not yet sent, which is a different
    // situation from one waiting for its reply.
    ASSERT_TRUE(testsupport::waitUntil([server] { return server->requests().size() == 2; }));
}

TEST(HttpClientAtExit, AProgramEndingWithRequestsOutLeavesNothingBehind)
{
    // Needs a process of its own, since the thing checked is how a process exits. The first string
    // names the test above and has to change along with it.
    EXPECT_TRUE(testsupport::endedCleanly(testsupport::runChildTest("HttpClientAtExit.ChildProgram", "CLASSROOM_HTTP_EXIT_CHILD")));
}
