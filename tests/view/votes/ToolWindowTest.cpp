// The frame of the vote, roll-call and listening windows: first placement, one instance, the
// close box and the title.

#include "ToolWindowFixture.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"

#include "assets/EmbedUtil.h"
#include "common/PopUpManager.h"
#include "common/UIButton.h"
#include "skins/AppStyleSheet.h"
#include "viewkit/ToolWindow.h"
#include "view/listen/UIListeningWin.h"
#include "view/rollcall/UIRollcallInfoWin.h"
#include "view/rollcall/UIRollcallWin.h"
#include "view/vote/UIVoteInfoWin.h"
#include "view/vote/UIVoteResultWin.h"
#include "view/vote/UIVoteWin.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>

#include <memory>

namespace {

// Delivers the event straight to the widget, with no window system in between, so a press, move
// and release all reach the target whatever lies under the point.
void mouse(QWidget *target, QEvent::Type type, QPoint at)
{
    // Qt's held buttons describe the state after the event: a release leaves none down, while a
    // move still reports the left one. The button that caused the event is the other way round,
    // since a move has no cause.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

QImage picture(const QLabel *label)
{
    return label->pixmap().toImage();
}

} // namespace

TEST(ToolWindowPlacement, CentresOnTheStageTruncatingTowardZero)
{
    using Top = ToolWindow::Top;
    // Half of the free space is cut toward zero: (1025 - 420) / 2 = 302.5 gives 302, and (301 -
    // 420) / 2 = -59.5 gives -59, where rounding down would give -60. The room stands in per axis,
    // so a stage of 1025 x 0 in a room 600 high keeps x = 302 and takes y = (600 - 200) / 2 = 200.
    // CentredNotAbove lifts only a negative y: (100 - 150) / 2 = -25 becomes 0.
    struct Case { QSize stage, room, window; Top top; QPoint at; };
    const Case cases[] = {
        {{1025, 701}, {0, 0}, {420, 200}, Top::Centred, {302, 250}},
        {{301, 100}, {0, 0}, {420, 200}, Top::Centred, {-59, -50}},           // no clamping
        {{0, 0}, {1000, 600}, {420, 200}, Top::Centred, {290, 200}},          // no stage: the room
        {{1025, 0}, {1000, 600}, {420, 200}, Top::Centred, {302, 200}},
        {{1025, 2000}, {0, 0}, {285, 300}, Top::At100, {370, 100}},
        {{301, 100}, {0, 0}, {250, 150}, Top::CentredNotAbove, {25, 0}},
        {{800, 600}, {0, 0}, {250, 150}, Top::CentredNotAbove, {275, 225}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage.width() << "x" << c.stage.height());
        EXPECT_EQ(ToolWindow::placement(c.stage, c.room, c.window, c.top), c.at);
    }
}

TEST_F(ToolWindowTest, OneInstancePlacedOnceOverTheApplicationAndKeptWhereItWasHidden)
{
    UIVoteWin *first = UIVoteWin::show();
    EXPECT_EQ(first->parentWidget(), stage.get());
    EXPECT_EQ(first->width(), 420);
    // The expected position comes from the same static function that the table test above pins to
    // numbers, so here only its use is checked.
    EXPECT_EQ(first->pos(), ToolWindow::placement(stage->size(), {}, first->size(), ToolWindow::Top::Centred));
    first->move(10, 20);                      // where the user dragged it
    UIVoteWin::close();
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(UIVoteWin::show(), first);
    EXPECT_FALSE(first->isHidden());
    // The second show() must not place the window again, or the position the user chose would be
    // lost.
    EXPECT_EQ(first->pos(), QPoint(10, 20));

    EXPECT_EQ(UIRollcallInfoWin::show()->y(), 100);
    EXPECT_EQ(UIRollcallInfoWin::win()->width(), 285);
    EXPECT_EQ(UIListeningWin::show(60)->size(), QSize(250, 150));
}

TEST_F(ToolWindowTest, CloseBeforeShowDoesNothing)
{
    UIVoteInfoWin::close();
    UIRollcallWin::close();
    // Still null: close() must not create the instance just to hide it.
    EXPECT_EQ(UIVoteInfoWin::win(), nullptr);
    EXPECT_EQ(UIRollcallWin::win(), nullptr);
}

TEST_F(ToolWindowTest, CloseBoxShowsItsHoverPictureAndClosesOnAClickWithoutDragging)
{
    stage->show();
    UIVoteInfoWin *window = UIVoteInfoWin::show();
    const QPoint before = window->pos();
    const QImage plain = picture(window->imgClose());
    // Hover is driven by enter and leave events sent by hand, so the result does not depend on
    // where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(window->closeBox(), &enter);
    EXPECT_EQ(picture(window->imgClose()), EmbedUtil::WIN_HEAD_CLOSE_HOVER.pixmap().toImage());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window->closeBox(), &leave);
    EXPECT_EQ(picture(window->imgClose()), plain);

    // The pointer travels 10 by 11 pixels with the button down, which on the head could pass for a
    // drag. The close box has to keep the gesture to itself: the window closes and its position is
    // unchanged.
    mouse(window->closeBox(), QEvent::MouseButtonPress, {20, 19});
    mouse(window->closeBox(), QEvent::MouseMove, {30, 30});
    mouse(window->closeBox(), QEvent::MouseButtonRelease, {30, 30});
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->pos(), before);
}

TEST_F(ToolWindowTest, TitleFollowsTheLanguageAndEveryWindowIsPictured)
{
    stage->resize(1100, 700);
    stage->show();
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        // Each window has one instance, so the second pass gets the windows opened under en_US and
        // checks that their texts change, not only that they start out right.
        const QList<ToolWindow *> windows = {UIVoteInfoWin::show(), UIVoteWin::show(), UIVoteResultWin::show(),
                                             UIRollcallInfoWin::show(), UIRollcallWin::show(QStringLiteral("1"), 0),
                                             UIListeningWin::show(60)};
        for (ToolWindow *window : windows) {
            EXPECT_EQ(window->ssLabel()->text().isEmpty(), false);
            // Angle brackets mark the placeholder texts other tests load for their keys; a shipped
            // title must not look like one.
            EXPECT_FALSE(window->ssLabel()->text().startsWith(QLatin1Char('<')));
            EXPECT_LE(window->ssLabel()->sizeHint().width(), window->headBox()->width() + 1);
            // A button's caption that the language switch changed is whole at once.
            for (UIButton *button : window->findChildren<UIButton *>())
                EXPECT_GE(button->lbl()->width(), button->lbl()->sizeHint().width()) << button->text().toStdString();
            // Class name and language together keep the pictures of the two passes apart.
            testsupport::savePicture(window, QStringLiteral("tool_window_%1_%2")
                                                 .arg(QString::fromLatin1(window->metaObject()->className()), language));
        }
    }
    // zh_CN was the last language set, so a window first opened in English must by now carry the
    // Chinese title.
    EXPECT_EQ(UIRollcallInfoWin::win()->ssLabel()->text(), QStringLiteral("点名"));
}
