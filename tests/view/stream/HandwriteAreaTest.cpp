// The handwriting area: what the writers and the small-picture choice show, and the picture of
// the handwriting with its throttle and its three outcomes.
#include "event/HandwriteEvent.h"
#include "event/ShareFileEvent.h"
#include "skins/AppStyleSheet.h"
#include "support/ModelFixture.h"
#include "support/PictureRoom.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "support/WaitUntil.h"
#include "common/GlowFrame.h"
#include "common/VideoImageButton.h"
#include "platform/media/VideoSurface.h"
#include "view/share/UIHandwrite.h"
#include "view/share/UIHandwriteVideo.h"
#include "vo/FieldSource.h"
#include "vo/ShareFile.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>

namespace {

using testsupport::waitUntil;

// The fixture puts a UIHandwrite into a shown 600 by 500 panel. Tests act mostly through the
// model, setting the writers, flags and sizes there, and then read the widgets of the area, which
// follows the model by itself. Requests and their outcomes are observed as captured events and as
// requests counted at the loopback server.
class HandwriteAreaTest : public ModelTest
{
protected:
    void SetUp() override
    {
        AppStyleSheet::registerOnce(*qApp);
        ModelTest::SetUp();
        ASSERT_TRUE(server.listen());
        enterPictureRoom(*model, server);
        // These sizes are the base of the expected boxes below: pads of 400 by 300 and a small
        // picture of 160 by 120. A test that changes them must work out its own geometry.
        model->setCamHWWidth(400);
        model->setCamHWHeight(300);
        model->setCamHWMinWidth(160);
        model->setCamHWMinHeight(120);
        presenter = user("t1", "Teacher", "isServer");
        speaker = user("u5", "Ann");
        panel.resize(600, 500);
        area = new UIHandwrite(&panel);
        panel.show();
        // Lets the pending show and layout events run, so that each test starts from settled
        // geometry.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The area is a child of the panel, and the panel is a member that outlives TearDown.
        // Deleting the area here takes it off the panel's child list, so it is not deleted twice,
        // and it is gone before the base fixture tears down.
        delete area;
        ModelTest::TearDown();
    }

    static qvlive::UserPtr user(const QString &id, const QString &name, const QString &type = "isUser")
    {
        auto u = std::make_shared<User>();
        u->setId(id);
        u->setName(name);
        u->setUserType(type);
        u->setVideoID("1");
        return u;
    }

    // The two setters run one after the other, so a change of both writers passes through a state
    // in which only the first has changed. Going from both writing to nobody, for example, briefly
    // leaves the other writer alone.
    void writers(const qvlive::UserPtr &server, const qvlive::UserPtr &mic)
    {
        model->setCurrentServerHandwrite(server);
        model->setCurrentMicHandwrite(mic);
    }

    LoopbackHttpServer server;
    QWidget panel;
    // Made anew in SetUp and deleted in TearDown, before its parent panel goes.
    UIHandwrite *area = nullptr;
    qvlive::UserPtr presenter;
    qvlive::UserPtr speaker;
};

// Whether the small picture shows depends on the other writer and the flag together; its box
// depends on whether the presenter writes too. Each case is built in the same order: nobody, then
// the writers, then the flag. The flag comes last because a change of writers can itself set it.
TEST_F(HandwriteAreaTest, WritersAndTheSmallPictureChoiceDecideWhatShows)
{
    struct Case
    {
        const char *name;
        bool server;
        bool mic;
        bool small;             // minHandwriteFlag
        // Page 0 holds the pads and page 1 is shown while nobody writes.
        int page;
        bool minShown;
        QRect minBox;
        bool showButton;
    };
    // With both writing, the small picture sits in the lower right corner: 400 - 160 = 240 and 300
    // - 120 = 180. Another writer alone has no presenter's pad to lie over and gets the full 400
    // by 300. The button shows only where there is another writer whose picture is hidden.
    const Case cases[] = {
        {"nobody", false, false, true, 1, false, {}, false},
        {"presenter alone", true, false, true, 0, false, {}, false},
        {"other writer alone", false, true, true, 0, true, {0, 0, 400, 300}, false},
        {"other writer alone, hidden", false, true, false, 0, false, {}, true},
        {"both", true, true, true, 0, true, {240, 180, 160, 120}, false},
        {"both, small hidden", true, true, false, 0, false, {}, true},
    };
    for (const Case &c : cases) {
        // Clears the writers of the case before, so that no case depends on the order of the
        // table.
        writers(nullptr, nullptr);
        writers(c.server ? presenter : nullptr, c.mic ? speaker : nullptr);
        model->setMinHandwriteFlag(c.small);
        EXPECT_EQ(area->boxStack()->currentIndex(), c.page) << c.name;
        EXPECT_EQ(area->minHandwrite()->isVisibleTo(area), c.minShown) << c.name;
        if (c.minShown) {
            EXPECT_EQ(area->minHandwrite()->geometry(), c.minBox) << c.name;
            EXPECT_EQ(area->micHandwriteView()->size(), c.minBox.size()) << c.name;
        }
        EXPECT_EQ(area->imgHide()->isVisibleTo(area), c.showButton) << c.name;
        if (c.showButton) {
            // The button's top left corner lies 22 pixels in from the right and bottom edges of
            // the pads: 400 - 22 = 378 and 300 - 22 = 278.
            EXPECT_EQ(area->imgHide()->pos(), QPoint(378, 278)) << c.name;
        }
        // The presenter's pad keeps its full size in every case, also while nobody writes or the
        // other writer is alone.
        EXPECT_EQ(area->serverHandwriteView()->size(), QSize(400, 300)) << c.name;
    }
}

// Hiding the small picture holds only while two people write. When either stops, the flag returns
// to true, since otherwise the one writer left could stay hidden; replacing the other writer by
// Bob leaves two writers, so the choice stands.
TEST_F(HandwriteAreaTest, ASmallPictureHiddenComesBackWhenOneWriterIsLeft)
{
    struct Case
    {
        const char *name;
        qvlive::UserPtr server;
        qvlive::UserPtr mic;
        bool small;
    };
    const auto other = user("u6", "Bob");
    const Case cases[] = {
        {"the presenter stops", nullptr, speaker, true},
        {"the other writer stops", presenter, nullptr, true},
        {"another writer takes over", presenter, other, false},
    };
    for (const Case &c : cases) {
        // Every case starts from two writers and a hidden small picture, in this order, because
        // setting the writers first may turn the flag back on.
        writers(presenter, speaker);
        model->setMinHandwriteVideoFlag(false);     // the small picture's hide button
        writers(c.server, c.mic);
        EXPECT_EQ(model->minHandwriteFlag(), c.small) << c.name;
    }
    // The button over the corner brings it back.
    writers(presenter, speaker);
    model->setMinHandwriteVideoFlag(false);
    // The signal is emitted directly, so the test covers what the click is connected to and not
    // the mouse handling.
    emit area->imgHide()->clicked();
    EXPECT_TRUE(model->minHandwriteFlag());
}

// The glow lies around the pads while somebody writes, drawn once: no effect over the pads
// renders and blurs their pictures again, and a new picture on a pad makes no new glow.
TEST_F(HandwriteAreaTest, TheGlowIsDrawnOnceAroundThePadsWhileSomebodyWrites)
{
    QWidget *viewport = area->handwriteBox()->viewport();
    // Compares the pixels 2 and 12 pixels left of the pads at half their height. A plain
    // background has one colour at both places, so a difference means that a glow fades out there.
    const auto glowLeftOfPads = [&] {
        QCoreApplication::processEvents();
        const QImage shown = viewport->grab().toImage();
        const QRect pads = area->handwriteCanvas()->geometry();
        return shown.pixelColor(pads.left() - 2, pads.center().y()) != shown.pixelColor(pads.left() - 12, pads.center().y());
    };
    writers(presenter, nullptr);
    EXPECT_EQ(area->handwriteCanvas()->graphicsEffect(), nullptr);
    EXPECT_TRUE(glowLeftOfPads());
    auto *glow = viewport->findChild<GlowFrame *>();
    ASSERT_TRUE(glow);
    // The count of renderings is the measure of the test: it must be 1 after the first writer and
    // still 1 after five pictures.
    const int made = glow->rendered();
    EXPECT_EQ(made, 1);

    // Pictures on the pad, as a played stream shows them.
    auto *surface = new platform::media::VideoSurface(area->serverHandwriteView()->handwriteUI());
    surface->setGeometry(area->serverHandwriteView()->handwriteUI()->rect());
    surface->show();
    for (int k = 0; k < 5; ++k) {
        QImage picture(surface->size(), QImage::Format_RGB32);
        // The hues 0, 60, 120, 180 and 240 make each picture differ from the one before.
        picture.fill(QColor::fromHsv(k * 60, 200, 200));
        surface->showPicture(picture);
        QCoreApplication::processEvents();
        // The grabbed picture is dropped; the call is there to force the viewport to paint, so
        // that a second rendering of the glow would be counted.
        viewport->grab();
    }
    EXPECT_EQ(glow->rendered(), made);

    writers(nullptr, nullptr);
    writers(nullptr, speaker);
    EXPECT_TRUE(glowLeftOfPads());
    writers(nullptr, nullptr);
    // The panel is still shown, so the glow is invisible because it was hidden itself and not
    // because a parent is.
    EXPECT_FALSE(glow->isVisible());
}

// The area is 31 pixels lower than the panel, so 631 leaves 600 and 600 leaves 569. Across, a
// picture of 800 in a width of 800 is left-aligned and one pixel more centres it. Down, 568 in 600
// is centred, while 569 in 569 goes to the top.
TEST_F(HandwriteAreaTest, ThePictureIsCentredWhileItFits)
{
    struct Case
    {
        int panelWidth, panelHeight;
        double width, height;
        Qt::Alignment alignment;
    };
    const Case cases[] = {
        {800, 631, 800, 568, Qt::AlignLeft | Qt::AlignVCenter},
        {801, 631, 800, 568, Qt::AlignHCenter | Qt::AlignVCenter},
        {801, 600, 800, 569, Qt::AlignHCenter | Qt::AlignTop},
    };
    writers(presenter, nullptr);
    for (const Case &c : cases) {
        model->setCamHWWidth(c.width);
        model->setCamHWHeight(c.height);
        panel.resize(c.panelWidth, c.panelHeight);
        QCoreApplication::processEvents();
        EXPECT_EQ(area->height(), c.panelHeight - 31);
        EXPECT_EQ(area->handwriteBox()->alignment(), c.alignment) << c.panelWidth << "x" << c.panelHeight;
    }
}

TEST_F(HandwriteAreaTest, APictureRequestAtMostEveryThreeSecondsAsksTheWriter)
{
    const auto asked = capture(HandwriteEvent::PHOTOGRAPH_HANDWRITE_EVENT);
    // A request without a writer does not start the throttle: the next one passes although the
    // fake clock has not moved.
    area->hwPhotograph();                       // nobody writes
    EXPECT_TRUE(asked->isEmpty());
    writers(presenter, speaker);
    area->hwPhotograph();
    ASSERT_EQ(asked->size(), 1);
    const auto event = std::static_pointer_cast<HandwriteEvent>(asked->last());
    EXPECT_EQ(event->sendUserID, "u1");
    EXPECT_EQ(event->acceptUserID, "t1");       // the presenter's pad when both write
    const double accepted = model->hwPhotographTime();
    clock.advance(2999);
    // One millisecond short of three seconds the request is dropped, and the stored time stays
    // that of the accepted one. If a dropped request renewed it, repeated clicks would push the
    // next picture ever further away.
    area->hwPhotograph();
    EXPECT_EQ(asked->size(), 1);
    EXPECT_EQ(model->hwPhotographTime(), accepted);
    clock.advance(1);
    area->hwPhotograph();
    EXPECT_EQ(asked->size(), 2);
}

// The picture is first uploaded to /photo. For the local user's own request a second call to /app
// registers it and returns the id, so that path takes two requests, while a request from someone
// else takes only the upload.
TEST_F(HandwriteAreaTest, APictureOfTheHandwritingGoesToItsRequester)
{
    server.respond("/photo", 200, "<root><result>Success</result><fileName>h1.jpg</fileName></root>");
    server.respond("/app", 200, "<root><result>Success</result><resultInfo/><id>71</id></root>");
    const auto announced = capture(ShareFileEvent::SHARE_FILE_ADD_EVENT);
    const auto saved = capture(HandwriteEvent::SAVE_HANDWRITE_EVENT);
    const auto errors = capture(HandwriteEvent::ERROR_HANDWRITE_EVENT);
    loadTexts(textEntries({"UIHandwriteSettingWin_Photograph", "UIHandwriteSettingWin_PhotographSuccess"}, "Pad"));
    // The local user is the writer here, so the request made below comes back to this same client.
    writers(nullptr, model->currentUser());

    // The local user's own request: registered as a private file of theirs and announced.
    area->hwPhotograph();
    ASSERT_TRUE(waitUntil([&] { return announced->size() == 1; }, 10000));
    const auto file = ShareFile::parseObject(
        FieldSource(std::static_pointer_cast<ShareFileEvent>(announced->last())->shareFile));
    EXPECT_EQ(file->id(), "71");
    EXPECT_EQ(file->userID(), "u1");
    EXPECT_EQ(file->publicFile(), 0);
    EXPECT_TRUE(QRegularExpression("^Pad\\d{14}$").match(file->fileName()).hasMatch()) << file->fileName().toStdString();

    // Another participant's request: the record goes back to them, nothing is registered here.
    const qsizetype requests = server.requests().size();
    area->draw("u9", "u1");
    ASSERT_TRUE(waitUntil([&] { return saved->size() == 1; }, 10000));
    const auto save = std::static_pointer_cast<HandwriteEvent>(saved->last());
    EXPECT_EQ(save->sendUserID, "u9");
    EXPECT_EQ(save->shareFile.get("userID").toString(), "u9");
    // One request more is the upload alone; a second would mean that the file had been registered
    // here too.
    EXPECT_EQ(server.requests().size(), requests + 1);

    // Any result text other than Success is the outcome to test here: it reaches the error event
    // unchanged.
    server.respond("/photo", 200, "<root><result>Disk full</result></root>");
    area->draw("u9", "u1");
    ASSERT_TRUE(waitUntil([&] { return errors->size() == 1; }, 10000));
    EXPECT_EQ(std::static_pointer_cast<HandwriteEvent>(errors->last())->error, "Disk full");
    area->draw("u9", "nobody");                 // no pad shows that writer: nothing goes out
    // The two counted requests are the uploads of the two draws for u9; the failed one was
    // followed by no other call.
    EXPECT_EQ(server.requests().size(), requests + 2);
}

TEST_F(HandwriteAreaTest, Pictures)
{
    for (const QString language : {"en_US", "zh_CN"}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        // Scroll bars settle on the next turn of the event loop.
        const auto picture = [this](const QString &name) {
            QCoreApplication::processEvents();
            testsupport::savePicture(&panel, name);
        };
        // Also resets the second round: the presenter leaving brings back the small picture hidden
        // at the end of the first.
        writers(nullptr, nullptr);
        picture("handwrite_area_idle_" + language);
        writers(presenter, speaker);
        picture("handwrite_area_both_" + language);
        model->setMinHandwriteVideoFlag(false);
        picture("handwrite_area_small_hidden_" + language);
    }
}

} // namespace
