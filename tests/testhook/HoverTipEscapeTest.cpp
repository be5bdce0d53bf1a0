// A tip a user brings up by resting the pointer on a control is in front of the tool window it
// lies over: the first Escape closes the tip alone, the next one the window. The pointer and the
// keys are the test hook's, as a user's hand gives them: the tip is Qt's own answer to the
// pointer resting there, not one the test shows.

#include "support/PresenterRoom.h"
#include "support/ServicesFixture.h"
#include "support/ShippedLanguage.h"
#include "support/WaitUntil.h"
#include "testhook/UserInput.h"

#include "common/PopUpManager.h"
#include "common/UIText.h"
#include "common/UIToolTip.h"
#include "skins/AppStyleSheet.h"
#include "view/manageroom/UIManageRoomWin.h"
#include "view/setting/UISettingWin.h"
#include "view/share/UIShareFileListItem.h"
#include "view/share/UIShareFileWin.h"
#include "viewkit/ViewSupport.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The program's tip that shows, if any.
const UIToolTip *shownTip()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *tip = qobject_cast<UIToolTip *>(top); tip && tip->isVisible())
            return tip;
    return nullptr;
}

class HoverTipEscapeTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        AppStyleSheet::registerOnce(*qApp);
        // The room window at 800 by 600, where the tool windows cover most of it.
        stage = std::make_unique<QWidget>();
        stage->setObjectName(QString::fromLatin1(AppStyleSheet::kApplicationRoot));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        stage->setGeometry(screen.left(), screen.top(), 800, 600);
        PopUpManager::setApplication(stage.get());
        testsupport::enterAsPresenter(model);
        model->setRoomWidth(800);
        model->setRoomHeight(600);
        UIText::setLookup([](const QString &key, const QStringList &) { return ViewSupport::text(key); });
        ASSERT_TRUE(testsupport::useShippedLanguage(QStringLiteral("en_US")));
        stage->show();
        stage->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(stage.get()));
    }
    void TearDown() override
    {
        delete UIManageRoomWin::win();
        delete UISettingWin::win();
        delete UIShareFileWin::win();
        UIText::setLookup({});
        PopUpManager::setApplication(nullptr);
        stage.reset();
        ServicesTest::TearDown();
    }

    std::unique_ptr<QWidget> stage;
};

TEST_F(HoverTipEscapeTest, TheFirstEscapeClosesTheTipTheSecondTheToolWindow)
{
    struct Case {
        const char *name;
        std::function<QWidget *()> open;     // opens the tool window, answers the control to rest on
        std::function<bool()> shown;
    };
    const Case cases[] = {
        {"the video quality slider in the device settings",
         [] { return UISettingWin::show()->findChild<QWidget *>(QStringLiteral("qHSlider")); },
         [] { return UISettingWin::isShown(); }},
        {"a file name in the shared files",
         [] {
             const auto rows = UIShareFileWin::show()->rows(UIShareFileWin::MyFiles);
             return rows.isEmpty() ? nullptr : rows.first()->findChild<QWidget *>(QStringLiteral("fileName"));
         },
         [] { return UIShareFileWin::win() && UIShareFileWin::win()->isVisible(); }},
        {"a switch of the room settings",
         [] { return UIManageRoomWin::show()->findChild<QWidget *>(QStringLiteral("UIManageRoomWin_ListenFlagCell")); },
         [] { return UIManageRoomWin::isShown(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *control = c.open();
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(c.shown());
        QApplication::processEvents();
        ASSERT_FALSE(control->toolTip().isEmpty()) << "the control has no tip to show";
        ASSERT_EQ(UserInput::hover(control).toStdString(), "");
        // Qt shows tips after the pointer has rested a moment.
        ASSERT_TRUE(testsupport::waitUntil([] { return shownTip() != nullptr; }, 5000)) << "no tip came";
        EXPECT_FALSE(shownTip()->findChild<QLabel *>() == nullptr);
        ASSERT_EQ(UserInput::press(QStringLiteral("Escape"), false).toStdString(), "");
        EXPECT_EQ(shownTip(), nullptr);
        EXPECT_TRUE(c.shown()) << "Escape went past the tip in front";
        ASSERT_EQ(UserInput::press(QStringLiteral("Escape"), false).toStdString(), "");
        EXPECT_FALSE(c.shown());
        // The pointer leaves, so that the next control's tip is a new one.
        QTest::mouseMove(stage->windowHandle(), QPoint(799, 599));
        QApplication::processEvents();
    }
}

} // namespace
