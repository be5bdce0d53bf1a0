/*
 * Takes ShareFileUpload through its whole course on a loopback server: the file is posted to the
 * file server, the text answer supplies a session pair, the status address is polled with that
 * pair, and a finished status leads to the registration and the announcing event. The end arrives
 * through the finished signal and is kept as one string in ends. Polls fall due only when a test
 * advances the clock, so the server's answer can be exchanged between two steps. The session check
 * and the building of the status address are also tested on their own, without a room.
 */
#include "support/ModelFixture.h"
#include "support/PictureRoom.h"
#include "support/WaitUntil.h"

#include "event/ShareFileEvent.h"
#include "view/share/ShareFileUpload.h"

#include <QTemporaryFile>
#include <QUrlQuery>

namespace {

using testsupport::waitUntil;

// A room whose file server and web application are a loopback server.
class ShareFileUploadTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_TRUE(server.listen());
        enterPictureRoom(*model, server);
        // The upload and the status polls both go to this path, so one respond call for /run/ sets
        // the answer to both, and a test has to exchange it between the two stages.
        model->currentRoom()->setFileServer(QString::fromUtf8(server.url("/run/")));
        loadTexts(textEntries({"UIFileUploadWin_UploadFailed", "UIFileUploadWin_UploadComplete"}));
        // Set with its dot, while the registration is expected to send plain "png".
        model->setConverType(QStringLiteral(".png"));
        // Flag and message are joined into one string, so a single comparison with the list checks
        // the result, its text and that it was said once.
        QObject::connect(&upload, &ShareFileUpload::finished, [this](bool ok, const QString &message) {
            ends << (ok ? QStringLiteral("ok ") : QStringLiteral("failed ")) + message;
        });
        ASSERT_TRUE(file.open());
        file.write("%PDF-1.4 a small file");
        // The upload opens the file by its name, so the content must have left this object's write
        // buffer first.
        file.flush();
    }
    // The requests to the file server's status address so far.
    qsizetype polls() const
    {
        qsizetype n = 0;
        // Uploads share the path, so polls are told apart by the action's value. This works under
        // any configured parameter name, such as "do" below.
        for (const auto &request : server.requests())
            n += request.target.contains("checkShareFileStatus") ? 1 : 0;
        return n;
    }
    void poll()
    {
        // One interval passes and the request is awaited at the server. Its answer may still be on
        // the way back when this returns, so tests that need the end wait for ends as well.
        const qsizetype before = polls();
        clock.advance(ShareFileUpload::kPollMs);
        ASSERT_TRUE(waitUntil([&] { return polls() > before; }));
    }

    LoopbackHttpServer server;
    ShareFileUpload upload;
    QStringList ends;
    QTemporaryFile file;
};

// The file goes to the file server, the status is polled until the server reports it done,
// and the file is registered (password in the body only) and announced. Both requests to the
// web application name their action under the configured parameter name.
TEST_F(ShareFileUploadTest, UploadPollRegisterAndAnnounce)
{
    model->setActionName(QStringLiteral("do"));
    auto announced = capture(ShareFileEvent::SHARE_FILE_ADD_EVENT);
    server.respond("/run/", 200, ";jsessionid=AB12");
    server.respond("/app", 200, "<root><result>Success</result><id>31</id></root>");
    ASSERT_TRUE(upload.upload(file.fileName()));
    ASSERT_TRUE(waitUntil([&] { return upload.polling(); }));
    // The session text has been used by now and no poll is due until the clock moves, so the
    // exchanged answer is what the first poll receives.
    server.respond("/run/", 200, "<root><result>Success</result><status>converting</status></root>");
    const auto &sent = server.requests().first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, "%PDF-1.4 a small file");
    EXPECT_TRUE(sent.target.startsWith("/run/?fileName="));

    poll();
    EXPECT_TRUE(upload.polling());                                 // still preparing
    const QUrl status(QString::fromUtf8(server.requests().last().target));
    EXPECT_EQ(status.path(), "/run/");
    EXPECT_EQ(QUrlQuery(status).queryItemValue("jsessionid"), "AB12");
    EXPECT_EQ(QUrlQuery(status).queryItemValue("do"), "checkShareFileStatus");
    EXPECT_EQ(QUrlQuery(status).queryItemValue("userID"), "u1");

    server.respond("/run/", 200,
                   "<root><result>Success</result><status>done</status><fileName>notes.pdf</fileName>"
                   "<fileType>pdf</fileType><url>http://files.example/f/9.pdf</url><count>3</count></root>");
    poll();
    // The registration is a further request after the last poll, so the end comes later than
    // poll() returns.
    ASSERT_TRUE(waitUntil([&] { return !ends.isEmpty(); }));
    EXPECT_EQ(ends, QStringList{"ok <UIFileUploadWin_UploadComplete>"});
    EXPECT_FALSE(upload.polling());
    const auto &save = server.requests().last();
    EXPECT_EQ(save.method, "POST");
    EXPECT_FALSE(save.target.contains("secret"));
    const QUrlQuery form(QString::fromUtf8(save.body));
    EXPECT_EQ(form.queryItemValue("do"), "saveUploadFile");
    EXPECT_EQ(form.queryItemValue("password"), "secret");
    EXPECT_EQ(form.queryItemValue("converType"), "png");
    EXPECT_EQ(form.queryItemValue("count"), "3");
    ASSERT_EQ(announced->size(), 1);
    const auto event = std::dynamic_pointer_cast<ShareFileEvent>(announced->first());
    // The event combines three sources: the id from the registration's answer, the url from the
    // last status answer and the user from the room.
    EXPECT_EQ(event->shareFile["id"].stringOr(), "31");
    EXPECT_EQ(event->shareFile["url"].stringOr(), "http://files.example/f/9.pdf");
    EXPECT_EQ(event->shareFile["userID"].stringOr(), "u1");
}

// The poll ends on an error, on a refused answer and after its last try, each said once.
TEST_F(ShareFileUploadTest, ThePollStopsOnErrorOrAfterItsLastTry)
{
    struct Case { const char *what; const char *answer; int polls; const char *end; };
    const Case cases[] = {
        {"error", "<root><result>Success</result><status>error</status></root>", 1, "failed <UIFileUploadWin_UploadFailed>"},
        {"refused", "<root><result>Fail</result><resultInfo>Too big</resultInfo></root>", 1, "failed Too big"},
        {"never done", "<root><result>Success</result><status>converting</status></root>", ShareFileUpload::kMaxPolls,
         "failed <UIFileUploadWin_UploadFailed>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ends.clear();
        server.respond("/run/", 200, c.answer);
        // The session goes straight to the handler, without an upload. The same object is started
        // again for each case, so the count of tries must begin afresh; otherwise the third case
        // would end before kMaxPolls polls.
        upload.uploadCompleteDataHandler(QStringLiteral("jsessionid=S1"));
        const qsizetype before = polls();
        for (int i = 0; i < c.polls; ++i)
            poll();
        if (c.polls == ShareFileUpload::kMaxPolls)
            clock.advance(ShareFileUpload::kPollMs);                // the tick after the last try ends it
        ASSERT_TRUE(waitUntil([&] { return !ends.isEmpty(); }));
        EXPECT_EQ(ends, QStringList{QString::fromLatin1(c.end)});
        EXPECT_FALSE(upload.polling());
        // The tick that ends the third case sends no request, so the count stays at kMaxPolls. Ten
        // further intervals then show that the timer has really stopped.
        EXPECT_EQ(polls() - before, c.polls);
        clock.advance(10 * ShareFileUpload::kPollMs);
        EXPECT_EQ(polls() - before, c.polls);
    }
}

// A null session means that the text is refused. One leading semicolon is dropped, but two are not
// accepted, and both name and value must be present. Characters such as &, /, ? and # are refused
// because they would change the address: "a=b&action=dissolveRoom" would add a second variable.
TEST(ShareFileUploadSession, OnlyAPlainPairGoesIntoTheAddress)
{
    struct Case { const char *text; const char *session; };
    const Case cases[] = {
        {";jsessionid=AB12", "jsessionid=AB12"}, {"jsessionid=x.y-z_1", "jsessionid=x.y-z_1"},
        {"", nullptr}, {"jsessionid=", nullptr}, {"a=b&action=dissolveRoom", nullptr}, {"a=b/../c", nullptr},
        {"a=b?c", nullptr}, {"a=b#c", nullptr}, {"<html>error</html>", nullptr}, {";;a=b", nullptr},
    };
    for (const Case &c : cases) {
        const auto session = ShareFileUpload::validSession(QString::fromLatin1(c.text));
        EXPECT_EQ(session.has_value(), c.session != nullptr) << c.text;
        if (session && c.session) {
            EXPECT_EQ(*session, QString::fromLatin1(c.session));
        }
    }
    // Without a query the session is the first variable; with one, a path parameter before it.
    EXPECT_EQ(ShareFileUpload::statusAddress("http://f.example/run/", "jsessionid=AB").toString(),
              "http://f.example/run/?jsessionid=AB");
    EXPECT_EQ(ShareFileUpload::statusAddress("http://f.example/run/x.do?k=1", "jsessionid=AB").toString(),
              "http://f.example/run/x.do;jsessionid=AB?k=1");
}

// Three different failures end in finished, one after the other on the same object, so each must
// leave it ready for the next upload.
TEST_F(ShareFileUploadTest, AFailedUploadOrAnUnusableSessionIsSaid)
{
    // Status 200 alone is not enough: this body is no session pair, so the upload fails and
    // polling never starts.
    server.respond("/run/", 200, "<html>Internal error</html>");
    ASSERT_TRUE(upload.upload(file.fileName()));
    ASSERT_TRUE(waitUntil([&] { return !ends.isEmpty(); }));
    EXPECT_EQ(ends.last(), "failed <UIFileUploadWin_UploadFailed>");
    EXPECT_FALSE(upload.polling());

    server.respond("/run/", 500, "");
    ASSERT_TRUE(upload.upload(file.fileName()));
    ASSERT_TRUE(waitUntil([&] { return ends.size() == 2; }));
    // For a file that can't be opened, upload still returns true and the failure is reported
    // before the call returns, which is why ends is read without waiting. The return value
    // therefore doesn't tell whether the file was sent.
    ASSERT_TRUE(upload.upload(QStringLiteral("/no/such/file")));
    EXPECT_EQ(ends.size(), 3);
    EXPECT_FALSE(upload.running());
}

} // namespace
