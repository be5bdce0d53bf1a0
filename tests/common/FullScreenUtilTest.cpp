/*
 * Checks a full-screen layer that borrows widgets from their parents and later returns them. The
 * application widget is registered with PopUpManager first, then the layer is opened, widgets are
 * moved onto its canvas, and leaving restores parent, layout position, size limits and geometry.
 * The layer is reached through static calls, so each test leaves full screen and clears the
 * application before it ends.
 */
#include "common/FullScreenUtil.h"
#include "common/PopUpManager.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(FullScreenUtil, LiftsComponentsAndPutsThemBackInPlace)
{
    QWidget app;
    app.resize(1024, 768);
    PopUpManager::setApplication(&app);
    auto *panel = new QWidget(&app);
    panel->setGeometry(0, 0, 600, 400);
    auto *layout = new QVBoxLayout(panel);
    auto *first = new QWidget;
    auto *second = new QWidget;
    auto *video = new QWidget;
    // The fixed width would keep the widget from filling the canvas, so it must be lifted there
    // and be back at 320 afterwards.
    video->setFixedWidth(320);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(video);
    auto *loose = new QWidget(&app);
    loose->setGeometry(700, 10, 160, 90);
    app.show();

    FullScreenUtil::goFullScreen(0xC4EAFF);
    QWidget *canvas = FullScreenUtil::theCanvas();
    ASSERT_TRUE(canvas);
    FullScreenUtil::goFullScreen(0xC4EAFF);                 // a second entry adds no layer
    EXPECT_EQ(FullScreenUtil::theCanvas(), canvas);
    EXPECT_EQ(app.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).count(canvas), 1);

    app.resize(1024, 768);
    FullScreenUtil::addElement(video, true, true, true, -1, -1, -1, -1);
    FullScreenUtil::addElement(loose, false, false, false, 10, 10, -1, -1);
    EXPECT_EQ(video->parentWidget(), canvas);
    // The size is read back rather than assumed, because the window may not have the size asked
    // for.
    const QSize s = app.size();
    EXPECT_EQ(video->geometry(), QRect(0, 0, s.width(), s.height()));
    // If the window is 1024 wide and the widget still 160, x is 1024 - 160 - 10 = 854, not the 10
    // a left anchor would give.
    EXPECT_EQ(loose->x(), s.width() - loose->width() - 10);     // the right anchor decides

    FullScreenUtil::exitFullScreen();
    EXPECT_FALSE(FullScreenUtil::isFullScreen());
    EXPECT_EQ(FullScreenUtil::theCanvas(), nullptr);
    EXPECT_EQ(video->parentWidget(), panel);
    EXPECT_EQ(layout->indexOf(video), 2);
    EXPECT_EQ(video->minimumWidth(), 320);
    EXPECT_EQ(video->maximumWidth(), 320);
    EXPECT_EQ(loose->parentWidget(), &app);
    EXPECT_EQ(loose->geometry(), QRect(700, 10, 160, 90));
    FullScreenUtil::exitFullScreen();                       // when not full screen: nothing more
    // The application widget lives on the stack, so the manager must not keep pointing to it after
    // the test.
    PopUpManager::setApplication(nullptr);
}

TEST(FullScreenUtil, StretchKeepsTheRatioOnLaterResizes)
{
    QWidget app;
    app.setFixedSize(1024, 768);
    PopUpManager::setApplication(&app);
    auto *video = new QWidget(&app);
    app.show();
    FullScreenUtil::goFullScreen(0);
    app.setFixedSize(1024, 768);
    FullScreenUtil::addElement(video, true, true, true, -1, -1, -1, -1);
    EXPECT_EQ(video->geometry(), QRect(0, 0, 1024, 768));
    app.setFixedSize(768, 1024);
    FullScreenUtil::onResize();
    // At 4:3 a width of 768 allows a height of 576, and the remaining 1024 - 576 = 448 is split
    // into 224 above and below.
    EXPECT_EQ(video->geometry(), QRect(0, 224, 768, 576));
    FullScreenUtil::onExitFullScreen(false);                // the window left full screen by itself
    EXPECT_EQ(video->parentWidget(), &app);
    EXPECT_FALSE(FullScreenUtil::isFullScreen());
    FullScreenUtil::addElement(video, true, true, true, -1, -1, -1, -1);   // not full screen: nothing
    EXPECT_EQ(video->parentWidget(), &app);
    PopUpManager::setApplication(nullptr);
}

// A component that had no parent when it was lifted leaves the layer as a widget of its own and
// outlives the layer.
TEST(FullScreenUtil, AParentlessComponentSurvivesLeavingFullScreen)
{
    QWidget app;
    app.resize(800, 600);
    PopUpManager::setApplication(&app);
    app.show();
    QPointer<QWidget> orphan = new QWidget;
    orphan->setGeometry(5, 6, 120, 90);
    FullScreenUtil::goFullScreen(0);
    FullScreenUtil::addElement(orphan, true, true, false, -1, -1, -1, -1);
    EXPECT_EQ(orphan->parentWidget(), FullScreenUtil::theCanvas());
    FullScreenUtil::exitFullScreen();
    // Runs any deletion still pending for the layer, which would take the widget with it if it
    // were still a child of the canvas.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(orphan.isNull());
    EXPECT_EQ(orphan->parentWidget(), nullptr);
    EXPECT_EQ(orphan->size(), QSize(120, 90));
    EXPECT_FALSE(orphan->isVisible());
    // With no parent to delete it, the widget still belongs to the test.
    delete orphan.data();
    PopUpManager::setApplication(nullptr);
}

} // namespace
