/*
 * Drives PictureUpload against a loopback HTTP server: a picture is posted to the photograph
 * address, an accepted answer yields a ShareFile record, and a separate call registers that record
 * with the web application. The fixture collects the outcomes of the two signals in two lists, so
 * a test makes a call, waits for the matching list to grow and reads its last entry. Time-outs
 * follow the fixture's clock, which the tests advance by hand, while network traffic is awaited
 * through waitUntil. The snapshot test at the end needs no server and checks how a widget is drawn
 * into an image.
 */
#include "support/ModelFixture.h"
#include "support/WaitUntil.h"

#include "model/PictureUpload.h"
#include "support/PictureRoom.h"
#include "vo/ShareFile.h"

#include <QUrlQuery>
#include <QWidget>

#include <optional>

namespace {

using testsupport::waitUntil;
using Kind = PictureUpload::Outcome::Kind;

// A room whose photograph address and web application are a loopback server.
class PictureUploadTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_TRUE(server.listen());
        // The name holds a non-ASCII character and a space, so the account field of a registration
        // shows whether the room's text encoding was applied.
        enterPictureRoom(*model, server, QStringLiteral("李 ann"));
        QObject::connect(&upload, &PictureUpload::pictureAnswered, [this](const PictureUpload::Outcome &o) {
            pictures.append(o);
            model->setPhotographingFlag(false);          // a caller's guard, released here
        });
        QObject::connect(&upload, &PictureUpload::registered, [this](const PictureUpload::Outcome &o) { registrations.append(o); });
    }

    // Uploads a small picture with the caller's order and waits for its one answer.
    PictureUpload::Outcome takePicture(const PictureUpload::Order &order, const QImage &picture = QImage(8, 8, QImage::Format_RGB32))
    {
        // The guard goes up and the count is taken before the call, so an answer that arrived
        // inside uploadPicture would still be noticed and would still find a guard to release.
        model->setPhotographingFlag(true);
        const qsizetype before = pictures.size();
        upload.uploadPicture(picture, order);
        EXPECT_TRUE(waitUntil([&] { return pictures.size() > before; }));
        // A function that returns a value can't use ASSERT, so a time-out is only recorded as a
        // failure above and the code goes on. The empty check keeps last() off an empty list in
        // that case.
        return pictures.isEmpty() ? PictureUpload::Outcome{} : pictures.last();
    }
    PictureUpload::Outcome registerRecord(const std::shared_ptr<ShareFile> &record)
    {
        const qsizetype before = registrations.size();
        upload.registerFile(record);
        EXPECT_TRUE(waitUntil([&] { return registrations.size() > before; }));
        return registrations.isEmpty() ? PictureUpload::Outcome{} : registrations.last();
    }
    // A form body's variables, decoded.
    struct Form
    {
        QUrlQuery query;
        // Full decoding undoes the form encoding completely: a percent sign sent as %25 comes back
        // as %. The default decoding of QUrlQuery would leave %25 standing, and the comparison
        // with encodeChinese could not hold.
        explicit Form(const QByteArray &body) : query(QString::fromUtf8(body)) {}
        QString queryItemValue(const QString &name) const { return query.queryItemValue(name, QUrl::FullyDecoded); }
    };

    LoopbackHttpServer server;
    PictureUpload upload;
    QList<PictureUpload::Outcome> pictures;
    QList<PictureUpload::Outcome> registrations;
};

// What each of the three callers supplies reaches the photograph server and the registration.
TEST_F(PictureUploadTest, EachCallersOrderIsUploadedAndRegistered)
{
    // The target shows what the order's fourth field does: empty, it leaves the photograph address
    // bare, while "vote_" becomes the query ?prefix=vote_.
    struct Case { const char *caller; PictureUpload::Order order; const char *target; };
    const Case cases[] = {
        {"camera photo", {"My desk", "u1", 1, ""}, "/photo"},
        {"handwriting", {"Photo20260101120000", "u7", 0, ""}, "/photo"},
        {"vote result", {"Which day?", "u1", 1, "vote_"}, "/photo?prefix=vote_"},
    };
    // The expected account and file name below come from model->encodeChinese under this same
    // flag, so the test checks that the encoding is applied, not what it produces.
    model->setEncodeChineseFlag("true");
    server.respond("/photo", 200, "<root><result>Success</result><fileName>a1.jpg</fileName></root>");
    server.respond("/app", 200, "<root><result>Success</result><resultInfo/><id>57</id></root>");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caller);
        // The server keeps its requests across the cases, and each case adds two: the picture at
        // first and the registration at first + 1. The second case therefore starts at 2 and the
        // third at 4.
        const qsizetype first = server.requests().size();
        const PictureUpload::Outcome picture = takePicture(c.order);
        ASSERT_EQ(picture.kind, Kind::Accepted);
        EXPECT_FALSE(model->photographingFlag());
        const auto &post = server.requests().at(first);
        EXPECT_EQ(post.method, "POST");
        EXPECT_EQ(post.target, c.target);
        EXPECT_EQ(post.headers.value("content-type"), "application/octet-stream");
        EXPECT_TRUE(post.body.startsWith("\xFF\xD8"));           // the JPEG itself is the body

        const ShareFile &record = *picture.record;
        // The id is "0" until a registration is accepted; the outcome of that registration then
        // carries the server's own id, 57 here.
        EXPECT_EQ(record.id(), "0");
        EXPECT_EQ(record.userID(), c.order.ownerId);
        EXPECT_EQ(record.fileName(), c.order.fileName);
        EXPECT_EQ(record.fileType(), "jpg");
        EXPECT_EQ(record.url(), "http://files.example/p/a1.jpg");  // path and name joined as they are
        EXPECT_EQ(record.count(), 1);
        EXPECT_EQ(record.currentCount(), 1);
        EXPECT_EQ(record.publicFile(), c.order.publicFile);

        const PictureUpload::Outcome saved = registerRecord(picture.record);
        ASSERT_EQ(saved.kind, Kind::Accepted);
        EXPECT_EQ(saved.record->id(), "57");
        const auto &save = server.requests().at(first + 1);
        EXPECT_EQ(save.method, "POST");                          // the password never in an address
        EXPECT_FALSE(save.target.contains("secret"));
        const Form fields{save.body};
        EXPECT_EQ(fields.queryItemValue("action"), "saveUploadFile");
        EXPECT_EQ(fields.queryItemValue("password"), "secret");
        EXPECT_EQ(fields.queryItemValue("roomID"), "9");
        EXPECT_EQ(fields.queryItemValue("userID"), c.order.ownerId);
        EXPECT_EQ(fields.queryItemValue("publicFile"), QString::number(c.order.publicFile));
        EXPECT_EQ(fields.queryItemValue("count"), "1");
        EXPECT_EQ(fields.queryItemValue("fileType"), "jpg");
        EXPECT_EQ(fields.queryItemValue("url"), "http://files.example/p/a1.jpg");
        // Account and name go through the room's text encoding (itself form-encoded on the wire).
        EXPECT_EQ(fields.queryItemValue("account"), model->encodeChinese("李 ann"));
        EXPECT_EQ(fields.queryItemValue("fileName"), model->encodeChinese(c.order.fileName));
    }
}

// Every picture ends in one answer, so the caller's guard comes free: refused with the server's
// words, failed on an error status, on silence past the time-out and without a picture.
TEST_F(PictureUploadTest, EveryPictureEndsInOneAnswerThatReleasesTheGuard)
{
    // Refused means that the server answered with status 200 but not with a success, even if the
    // body is no answer document and leaves the reason empty. Failed covers the rest: an error
    // status, silence or no picture. When hang is set, status and body are unused.
    struct Case { const char *what; int status; const char *body; bool hang; bool noPicture; Kind kind; const char *reason; };
    const Case cases[] = {
        {"refused", 200, "<root><result>Too large</result></root>", false, false, Kind::Refused, "Too large"},
        {"no answer document", 200, "<html>oops</html>", false, false, Kind::Refused, ""},
        {"error status", 500, "", false, false, Kind::Failed, ""},
        {"silent server", 0, "", true, false, Kind::Failed, ""},
        {"no picture", 200, "", false, true, Kind::Failed, ""},
    };
    const PictureUpload::Order order{"n", "u1", 1, ""};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.hang)
            server.hang("/photo");
        else
            server.respond("/photo", c.status, c.body);
        const qsizetype before = pictures.size();
        model->setPhotographingFlag(true);
        const qsizetype sent = server.requests().size();
        upload.uploadPicture(c.noPicture ? QImage() : QImage(8, 8, QImage::Format_RGB32), order);
        if (c.hang) {
            // The clock may move only once the request has reached the server, so that the
            // time-out strikes a picture that is really under way. One millisecond short of the
            // limit there must be no outcome yet; the next millisecond brings it.
            ASSERT_TRUE(waitUntil([&] { return server.requests().size() > sent; }));
            EXPECT_TRUE(upload.uploading());
            clock.advance(PictureUpload::kPictureTimeoutMs - 1);
            EXPECT_EQ(pictures.size(), before);
            clock.advance(1);
        }
        ASSERT_TRUE(waitUntil([&] { return pictures.size() > before; }));
        // The wait above proves at least one new outcome; this rules out a second one for the same
        // picture.
        EXPECT_EQ(pictures.size(), before + 1);
        EXPECT_EQ(pictures.last().kind, c.kind);
        EXPECT_EQ(pictures.last().reason, c.reason);
        // Without a record there is nothing a caller could pass on to registerFile.
        EXPECT_FALSE(pictures.last().record);
        EXPECT_FALSE(model->photographingFlag());
        EXPECT_FALSE(upload.uploading());
    }
    EXPECT_TRUE(registrations.isEmpty());                        // nothing registered after a refusal
}

// The web application's words come from resultInfo, whereas a refused picture takes its reason
// from the result element itself. Both attempts use one record: the refusal leaves its id at "0",
// and it can be handed in again.
TEST_F(PictureUploadTest, RegistrationRefusalsAndFailuresAreReported)
{
    server.respond("/photo", 200, "<root><result>Success</result><fileName>b.jpg</fileName></root>");
    const auto record = takePicture({"n", "u1", 1, ""}).record;
    ASSERT_TRUE(record);

    server.respond("/app", 200, "<root><result>Fail</result><resultInfo>No such room</resultInfo></root>");
    PictureUpload::Outcome saved = registerRecord(record);
    EXPECT_EQ(saved.kind, Kind::Refused);
    EXPECT_EQ(saved.reason, "No such room");
    EXPECT_EQ(record->id(), "0");

    server.respond("/app", 503, "");
    saved = registerRecord(record);
    EXPECT_EQ(saved.kind, Kind::Failed);
    EXPECT_EQ(registrations.size(), 2);
}

// A second picture while one waits is refused at once; the waiting one still answers.
TEST_F(PictureUploadTest, OnePictureAtATime)
{
    // The server takes the request but never answers, which keeps the first picture open for as
    // long as the clock stands still.
    server.hang("/photo");
    upload.uploadPicture(QImage(8, 8, QImage::Format_RGB32), {"a", "u1", 1, ""});
    ASSERT_TRUE(waitUntil([&] { return !server.requests().isEmpty(); }));
    upload.uploadPicture(QImage(8, 8, QImage::Format_RGB32), {"b", "u1", 1, ""});
    ASSERT_TRUE(waitUntil([&] { return pictures.size() == 1; }));
    // The first outcome in the list belongs to the second picture. The upload still being busy and
    // the server having seen one request show that the refusal happened locally and left the
    // waiting picture alone.
    EXPECT_EQ(pictures.first().kind, Kind::Failed);
    EXPECT_TRUE(upload.uploading());
    EXPECT_EQ(server.requests().size(), 1);
    // The whole time-out passes in one step, and the first picture now gives the second outcome.
    clock.advance(PictureUpload::kPictureTimeoutMs);
    ASSERT_TRUE(waitUntil([&] { return pictures.size() == 2; }));
}

// The view is 20 x 10 and solid red. In a 30 x 20 picture the point (5, 5) lies on the view and
// (25, 15) beyond it; in an 8 x 4 picture the view reaches the last pixel, (7, 3).
TEST(PictureUploadSnapshot, DrawsTheViewFromItsOriginOnWhiteAndCutsAtTheSize)
{
    QWidget view;
    view.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::red);
    view.setPalette(palette);
    view.resize(20, 10);
    const QImage picture = PictureUpload::snapshot(&view, QSize(30, 20));
    ASSERT_EQ(picture.size(), QSize(30, 20));
    EXPECT_EQ(picture.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(25, 15), qRgb(255, 255, 255));       // beyond the view: the white fill
    EXPECT_EQ(PictureUpload::snapshot(&view, QSize(8, 4)).pixel(7, 3), qRgb(255, 0, 0));
    // A size without width and a missing view both give a null image, which uploadPicture answers
    // with Failed like any other missing picture.
    EXPECT_TRUE(PictureUpload::snapshot(&view, QSize(0, 20)).isNull());
    EXPECT_TRUE(PictureUpload::snapshot(nullptr, QSize(30, 20)).isNull());
}

} // namespace
