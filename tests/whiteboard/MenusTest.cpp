/*
 * Drives the whiteboard's pick menus directly, without a toolbar around them. A pick goes in
 * through setV(), and the tests read back what it changed: the setting or zoom in the shared
 * model, the marked rows, the menu's visibility and, for the zoom, the event sent to others. The
 * page menu is different: its rows come from the current document record and are rebuilt by
 * createItem(). Settings pass through BaseModelLocator, so destroying that instance and loading
 * the store again stands for a restart.
 */
#include "WhiteBoardFixture.h"

#include "event/SynchOperateEvent.h"
#include "skins/StyleClass.h"
#include "support/Pictures.h"
#include "whiteboard/UIWBColorMenu.h"
#include "whiteboard/UIWBLineThicknessMenu.h"
#include "whiteboard/UIWBOpacityMenu.h"
#include "whiteboard/UIWBPageMenu.h"
#include "whiteboard/UIWBScaleMenu.h"

#include <QLabel>

namespace {

using MenusTest = WhiteBoardTest;

// A row without a label gives an empty string, so positions in the list still match row indexes.
QStringList rowTexts(const UIWBValueMenu &menu)
{
    QStringList texts;
    for (const auto &row : menu.rows())
        texts << (row.label ? row.label->text() : QString());
    return texts;
}

TEST_F(MenusTest, ThicknessAndOpacityPicksAreStoredMarkedAndSurviveARestart)
{
    struct Case {
        // Serves both as the key in the store and as the property name on BaseModelLocator.
        const char *setting;
        double pick;
        // Zero-based: the opacity texts run 100, 75, 50, 25, so 0.25 is row 3.
        int row;
        double unlisted;
    };
    for (const Case &c : {Case{"wbLineSize", 8, 6, 3}, Case{"wbFillAlpha", 0.25, 3, 0.3}}) {
        const bool opacity = QLatin1String(c.setting) == QLatin1String("wbFillAlpha");
        // The opacity menu derives from the thickness menu, so one pointer type and one test body
        // cover both.
        std::unique_ptr<UIWBLineThicknessMenu> menu(opacity ? new UIWBOpacityMenu : new UIWBLineThicknessMenu);
        opacity ? model->setUiWBOpacityMenu(menu.get()) : model->setUiWBLineThicknessMenu(menu.get());
        menu->show();
        EXPECT_EQ(menu->rows().size(), opacity ? 7 : 10);
        menu->setV(c.pick);
        EXPECT_TRUE(menu->isHidden()) << "a pick hides the menu";
        EXPECT_EQ(menu->markedRows(), QList<int>{c.row}) << c.setting;
        EXPECT_EQ(StyleClass::get(menu->rows()[c.row].label), QStringLiteral("memuLabelHover"));

        // A new run: the store brings the pick back.
        BaseModelLocator::destroyInstanceForTesting();
        // The settings must be loaded into the new instance before the property is read; the pick
        // can then only have come from the store.
        BaseModelLocator::getWBLSO();
        EXPECT_EQ(BaseModelLocator::getInstance()->property(c.setting).toDouble(), c.pick) << c.setting;

        // A value no row has marks none.
        std::unique_ptr<UIWBLineThicknessMenu> again(opacity ? new UIWBOpacityMenu : new UIWBLineThicknessMenu);
        // Changing the setting behind the menu's back shows that the marks follow the stored value
        // and not just setV(). 0.3 lies between the rows for 0.25 and 0.5 and is not rounded to
        // either.
        BaseModelLocator::setWBLSO(QString::fromLatin1(c.setting), platform::Value(c.unlisted));
        EXPECT_TRUE(again->markedRows().isEmpty()) << c.setting;
    }
    EXPECT_EQ(rowTexts(UIWBOpacityMenu()), (QStringList{"100", "75", "50", "25", "10", "5", "0"}));

    // Without a store the pick holds for this run and nothing is written.
    platform::store::LocalStore::setDefaultFolder(dir.filePath(QStringLiteral("elsewhere")));
    // The old instance still holds the settings from before the folder changed, so it has to go
    // before the menu is made.
    BaseModelLocator::destroyInstanceForTesting();
    UIWBLineThicknessMenu menu;
    menu.setV(15);
    EXPECT_EQ(BaseModelLocator::getInstance()->wbLineSize(), 15);
    EXPECT_EQ(menu.markedRows(), QList<int>{8});
}

TEST_F(MenusTest, TheColourChoiceWritesTheSettingOfItsBoxAndTool)
{
    struct Case {
        const char *colorType, *tool, *setting;
    };
    // FillingColor writes the fill colour whichever tool is selected. Color depends on the tool:
    // wbFont gets the font colour, while the pen and an empty tool get the line colour.
    const Case cases[] = {
        {"FillingColor", "wbFont", "wbFillColor"}, {"FillingColor", "wbPen", "wbFillColor"},
        {"Color", "wbFont", "wbFontColor"},        {"Color", "wbPen", "wbLineColor"},
        {"Color", "", "wbLineColor"},
    };
    UIWBColorMenu menu;
    model->setUiWBColorMenu(&menu);
    EXPECT_EQ(menu.rows().size(), 10);
    for (const Case &c : cases) {
        BaseModelLocator::getWBLSO();
        model->setWbSelectTool(QString::fromLatin1(c.tool));
        menu.setColorType(QString::fromLatin1(c.colorType));
        menu.show();
        menu.setV(0x00FFFF);
        EXPECT_EQ(BaseModelLocator::getInstance()->property(c.setting).toDouble(), double(0x00FFFF)) << c.colorType << c.tool;
        EXPECT_TRUE(menu.isHidden());
        // Unlike the thickness and opacity menus, this one marks no row after a pick.
        EXPECT_TRUE(menu.markedRows().isEmpty());
        // Neighbouring cases share a setting, such as wbFillColor in the first two. Without this
        // reset the second could pass on the colour the first one left.
        BaseModelLocator::setWBLSO(QString::fromLatin1(c.setting), platform::Value(0));
    }
}

TEST_F(MenusTest, ThePageMenuIsRebuiltForEachDocument)
{
    UIWBPageMenu menu;
    model->setUiWBPageMenu(&menu);
    // Replaces the whole record, with page 1 as the current page. The menu's rows are checked only
    // after createItem() has run.
    const auto document = [this](int count) {
        platform::Value record = platform::Value::object();
        record.set(QStringLiteral("count"), count);
        record.set(QStringLiteral("currentCount"), 1);
        model->setCurrentSOFile(record);
    };
    document(7);
    menu.createItem();
    EXPECT_EQ(rowTexts(menu), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    document(3);
    menu.createItem();
    EXPECT_EQ(rowTexts(menu), (QStringList{"1", "2", "3"}));
    // The menu must be open first, or the hidden check for the one-page document would prove
    // nothing.
    menu.show();
    document(1);
    menu.createItem();
    EXPECT_TRUE(menu.isHidden()) << "one page: no menu";
    EXPECT_EQ(menu.rows().size(), 3) << "the rows stay";
    EXPECT_TRUE(menu.markedRows().isEmpty());
}

TEST_F(MenusTest, AZoomChoiceSendsChangeScaleOnlyWhileSynchronising)
{
    UIWBScaleMenu menu;
    model->setUiWBScaleMenu(&menu);
    // The two adaptive rows come before the percentages, so row indexes further down count them
    // too: 1.75 is row 8.
    EXPECT_EQ(rowTexts(menu).mid(0, 4), (QStringList{"<Public_AdaptiveWidth>", "<Public_AdaptiveSize>",
                                                     "<Public_Scale>:25%", "<Public_Scale>:50%"}));
    room->setWbScale(0);
    EXPECT_TRUE(menu.markedRows().isEmpty());
    // A zoom between two rows is valid for the room but marks nothing.
    room->setWbScale(0.6);
    EXPECT_TRUE(menu.markedRows().isEmpty());
    const auto sent = capture(SynchOperateEvent::SYNCH_OPERATE_EVENT);
    menu.setV(1.75);
    EXPECT_EQ(room->wbScale(), 1.75);
    EXPECT_EQ(menu.markedRows(), QList<int>{8});
    EXPECT_TRUE(sent->isEmpty()) << "not synchronising";

    model->setCbSynchOperate(true);
    // -1 is not a percentage but a request to fit the page, and it is sent to others as it stands,
    // like the plain zooms.
    for (double value : {-1.0, 1.0, 1.75}) {
        menu.setV(value);
        // Has to stop the test here, because last() on an empty list is not allowed.
        ASSERT_FALSE(sent->isEmpty());
        const auto event = std::static_pointer_cast<SynchOperateEvent>(sent->last());
        EXPECT_EQ(event->operateCode, QStringLiteral("changeScale"));
        // QString::number drops the trailing zero, so 1.0 is compared as "1" and 1.75 as "1.75".
        EXPECT_EQ(event->operateObj.get(QStringLiteral("wbScale")).toString(), QString::number(value)) << value;
    }
    EXPECT_EQ(sent->size(), 3) << "the current row sends again";
    // 0.3 is shown as 100 % and not as 30 %, while 5 gives its own percentage.
    EXPECT_EQ(UIWBScaleMenu::zoomText(0.3), QStringLiteral("<Public_Scale>:100%"));
    EXPECT_EQ(UIWBScaleMenu::zoomText(5), QStringLiteral("<Public_Scale>:500%"));
}

} // namespace
