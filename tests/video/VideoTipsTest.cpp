#include "VideoTestFixture.h"
#include "support/ShippedLanguage.h"

#include "common/UIToolTip.h"
#include "common/VideoImageButton.h"
#include "video/UIVideo.h"
#include "video/UIVideoListItem.h"
#include "video/VideoView.h"
#include "viewkit/ToolTipHost.h"

#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

namespace {

using VideoTipsTest = VideoTest;

// The video panel, the cells and the player show the application's own tip: the buttons' tips
// open to the left of the pointer by their offset, the names' tips stay where tips go.
TEST_F(VideoTipsTest, ButtonsAndNamesShowTheApplicationsTipInTheirPlace)
{
    UIVideo panel;
    UIVideoListItem cell;
    VideoView player;
    struct Case { const char *name; QWidget *target; int dx; bool toLeft; int maxWidth; };
    const Case cases[] = {
        {"panel imgPublishVideo", panel.imgPublishVideo(), 20, true, 500},
        {"panel imgPublishAudio", panel.imgPublishAudio(), 20, true, 500},
        {"panel imgVideo", panel.imgVideo(), 20, true, 500},
        {"panel imgSound", panel.imgSound(), 20, true, 500},
        {"panel imgHide", panel.imgHide(), 50, true, 500},
        {"panel lblName", panel.lblName(), 0, false, 120},
        {"cell imgPublishVideo", cell.imgPublishVideo(), 20, true, 500},
        {"cell imgPublishAudio", cell.imgPublishAudio(), 20, true, 500},
        {"cell imgVideo", cell.imgVideo(), 20, true, 500},
        {"cell imgSound", cell.imgSound(), 20, true, 500},
        {"cell imgHide", cell.imgHide(), 50, true, 500},
        {"cell micPublishAudio", cell.micPublishAudio(), 20, true, 500},
        {"player lblName", player.lblName(), 0, false, 500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.target->setToolTip(QStringLiteral("<b>Tip</b> of %1").arg(QLatin1String(c.name)));
        const QPoint pointer(300, 200);
        QHelpEvent request(QEvent::ToolTip, QPoint(1, 1), pointer);
        QCoreApplication::sendEvent(c.target, &request);
        auto *host = c.target->findChild<ToolTipHost *>();
        ASSERT_TRUE(host);
        auto *tip = qobject_cast<UIToolTip *>(host->tip());
        ASSERT_TRUE(tip);
        EXPECT_FALSE(QToolTip::isVisible());
        EXPECT_EQ(tip->text(), c.target->toolTip());
        EXPECT_EQ(tip->maxTextWidth(), c.maxWidth);
        const QPoint usual = pointer + QPoint(12, 16);
        EXPECT_EQ(tip->pos(), c.toLeft ? QPoint(usual.x() + c.dx - tip->width(), usual.y()) : usual);
        host->hideTip();
    }
}

// The microphone switch's tip names what the next click does as soon as the switch turns, while
// the pointer still rests on it.
TEST_F(VideoTipsTest, TheMicrophoneSwitchsShownTipFollowsTheSwitch)
{
    ASSERT_TRUE(testsupport::useShippedLanguage(QStringLiteral("en_US")));
    UIVideoListItem cell;
    self->setPublishAudioFlag(0);
    cell.setUser(self);
    VideoImageButton *mic = cell.micPublishAudio();
    const QString muteTip = mic->toolTip();
    ASSERT_FALSE(muteTip.isEmpty());
    auto *host = mic->findChild<ToolTipHost *>();
    ASSERT_TRUE(host);
    host->showAt(QPoint(300, 200));
    self->setPublishAudioFlag(1);
    ASSERT_NE(mic->toolTip(), muteTip);
    auto *tip = qobject_cast<UIToolTip *>(host->tip());
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), mic->toolTip());
    host->hideTip();
}

} // namespace
