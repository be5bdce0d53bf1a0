// The screen-share zoom menu: its marks, what a choice sends, and its pictures.
#include "event/SynchOperateEvent.h"
#include "skins/AppStyleSheet.h"
#include "skins/StyleClass.h"
#include "support/ModelFixture.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "view/share/UISSScaleMenu.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QApplication>
#include <QLabel>

#include <cmath>

namespace {

// Tests change the room's zoom or choose a value in the menu, and then read the marked rows, the
// room and the captured events. The menu has no parent widget, so TearDown must delete it, and
// does so before the base fixture goes.
class ZoomMenuTest : public ModelTest
{
protected:
    void SetUp() override
    {
        AppStyleSheet::registerOnce(*qApp);
        ModelTest::SetUp();
        room = std::make_shared<Room>();
        model->setCurrentRoom(room);
        auto self = std::make_shared<User>();
        self->setId("t1");
        model->setCurrentUser(self);
        menu = new UISSScaleMenu;
        model->setUiSSScaleMenu(menu);
    }
    void TearDown() override
    {
        delete menu;
        ModelTest::TearDown();
    }
    std::shared_ptr<Room> room;
    UISSScaleMenu *menu = nullptr;
};

// The rows stand for -1, -2 and 1 in that order. Other values, among them 0, 2 and not-a-number,
// mark no row. As the cases share one menu, each also shows that the mark before it was taken
// away.
TEST_F(ZoomMenuTest, TheRowOfTheRoomsZoomIsMarked)
{
    struct Case
    {
        double scale;
        QList<int> marked;
    };
    const Case cases[] = {{0, {}}, {std::nan(""), {}}, {-1, {0}}, {-2, {1}}, {1, {2}}, {2, {}}};
    for (const Case &c : cases) {
        room->setSsScale(c.scale);
        EXPECT_EQ(menu->markedRows(), c.marked) << c.scale;
    }
    room->setSsScale(-2);
    EXPECT_EQ(StyleClass::get(menu->rows()[1].box), "memuBoxHover");
    EXPECT_EQ(StyleClass::get(menu->rows()[1].label), "memuLabelHover");
    EXPECT_EQ(StyleClass::get(menu->rows()[0].label), "memuLabel");
    // Three rows of 40 pixels and 2 more make 122.
    EXPECT_EQ(menu->height(), 3 * 40 + 2);      // under the list's 200: no scrolling
}

// A choice sets the room's zoom and closes the menu in either mode; only the event to the others
// depends on the synchronising flag.
TEST_F(ZoomMenuTest, AChoiceZoomsHereAndGoesToOthersOnlyWhileSynchronising)
{
    const auto sent = capture(SynchOperateEvent::SYNCH_OPERATE_EVENT);
    menu->show();
    menu->setV(-2);
    EXPECT_EQ(room->ssScale(), -2);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(sent->isEmpty());

    model->setCbSynchOperate(true);
    // The repeated 1 checks that choosing the row already marked still sends.
    for (const double value : {1.0, 1.0, -1.0}) {
        menu->setV(value);
        ASSERT_FALSE(sent->isEmpty());
        const auto event = std::static_pointer_cast<SynchOperateEvent>(sent->last());
        EXPECT_EQ(event->operateCode, "changeSSScale");
        EXPECT_EQ(event->operateUserID, "t1");
        const platform::Value field = event->operateObj.get("ssScale");
        // The zoom travels as text, so 1.0 goes out as "1" and -1.0 as "-1".
        EXPECT_TRUE(field.isString());
        EXPECT_EQ(field.toString(), QString::number(value));
    }
    EXPECT_EQ(sent->size(), 3) << "the marked row sends again";

}

TEST_F(ZoomMenuTest, PicturesWithNoChoiceCut)
{
    for (const QString language : {"en_US", "zh_CN"}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        room->setSsScale(-1);
        // At this narrowest width a label that needs more room than it has would be cut, which the
        // loop below checks in both languages.
        menu->resize(60, menu->height());     // the zoom button's least width
        // The menu has to be shown first, so that its layout has given the labels their real
        // widths.
        menu->show();
        for (const auto &row : menu->rows())
            EXPECT_LE(row.label->sizeHint().width(), row.label->width()) << row.label->text().toStdString();
        testsupport::savePicture(menu, "share_screen_zoom_menu_" + language);
        menu->hide();
    }
}

} // namespace
