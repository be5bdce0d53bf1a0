/*
 * Checks the application's style rules at three levels: the numbered rule list, the lookup of a
 * single property by style names and widget kinds, and the Qt style sheet as real widgets show it.
 * The lookup cases work on plain text, while the widget cases polish a small tree, grab it and
 * compare pixels, fonts and child skins. One test installs the sheet on the shared QApplication
 * and must clear it at the end; the frame test puts the sheet on its own root widget and leaves
 * the application alone.
 */
#include "assets/AssetCatalogue.h"
#include "skins/AppSkinStyle.h"
#include "skins/AppStyleSheet.h"
#include "skins/QVCheckBoxSkin.h"
#include "skins/ContainerBorderSkin.h"
#include "skins/QVScrollBarSkin.h"
#include "skins/StyleClass.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(AppStyleSheet, HoldsTheRulesInRegistrationOrder)
{
    const auto &rules = AppStyleSheet::rules();
    // The size is asserted before the loop, and the numbers run from 1, so rule 119 sits at index
    // 118. With 100 class rules, 19 rules are left that are not. Adding or removing a rule means
    // changing these totals.
    ASSERT_EQ(rules.size(), 119);
    int classes = 0;
    for (int i = 0; i < rules.size(); ++i) {
        EXPECT_EQ(rules[i].number, i + 1);
        classes += rules[i].isClassRule() ? 1 : 0;
    }
    EXPECT_EQ(classes, 100);
}

TEST(AppStyleSheet, ResolvesPropertiesByStyleNameAndKind)
{
    // A case gives the blank-separated style names, the widget's kinds and one property. The
    // expected value is the rule's text, and an empty text means that no rule supplies the
    // property.
    struct Case { const char *styleName; QStringList kinds; const char *property; const char *expected; };
    const Case cases[] = {
        {"bgGradient coteBox borderBox", {}, "borderStyle", "solid"},   // later rule wins
        {"bgGradient coteBox", {}, "borderStyle", "none"},
        {"bgGradient coteBox ", {}, "fillColors", "0xF0F9FE,0x8ED9FF"},  // trailing blank
        {"coteBox bgGradient", {}, "fillColors", "0xF0F9FE,0x8ED9FF"},   // order of names
        {"resizeBox", {}, "borderColor", "0x078BCC"},
        {"resizeWindow", {}, "headerHeight", "0"},
        {"lw", {"QLabel", "QFrame"}, "fontSize", "18"},
        {"", {"QLabel", "QFrame"}, "fontSize", "14"},
        {"", {"QPushButton"}, "fontSize", "12"},
        {"", {AppStyleSheet::kApplicationRoot}, "fontSize", "12"},
        {"noSuchClass", {}, "fontSize", ""},
        {"", {"Alert"}, "headerHeight", "28"},
        {"bcBox", {"QFrame"}, "backgroundAlpha", "1"},
        {"", {"QFrame"}, "backgroundAlpha", "0"},
    };
    // The font sizes show the ranking: a label gets 14 from its kinds, but 18 once it has the
    // class "lw". In the same way "bcBox" gives a QFrame a backgroundAlpha of 1 where the type
    // rule alone gives 0. Between classes the place of the rule decides, so swapping the names
    // "bgGradient" and "coteBox" changes nothing.
    for (const Case &c : cases)
        EXPECT_EQ(AppStyleSheet::resolve(c.styleName, c.kinds, c.property), QString(c.expected))
            << c.styleName << " " << c.property;
}

TEST(AppStyleSheet, RegistersOnceAndStylesWidgetsByStyleClass)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_TRUE(app);
    // The first call must be the one that installs the sheet, so this test relies on nothing in
    // the process having registered it earlier. The second call reports false and leaves the sheet
    // text as it was.
    EXPECT_TRUE(AppStyleSheet::registerOnce(*app));
    const QString sheet = app->styleSheet();
    EXPECT_FALSE(AppStyleSheet::registerOnce(*app));
    EXPECT_EQ(app->styleSheet(), sheet);

    QWidget root;
    root.resize(200, 100);
    auto *box = new QWidget(&root);
    // Makes the style paint this bare widget's background, which the pixel check at (10, 10)
    // reads.
    box->setAttribute(Qt::WA_StyledBackground);
    box->setGeometry(0, 0, 50, 50);
    StyleClass::set(box, "bcBox");
    auto *label = new QLabel("x", &root);
    StyleClass::set(label, "headTitle");
    // The widgets are not shown here, and polishing normally waits for the first show. Without
    // these calls the fonts could be read before the sheet's rules have reached them.
    root.ensurePolished();
    box->ensurePolished();
    label->ensurePolished();
    EXPECT_EQ(root.grab().toImage().pixelColor(10, 10), QColor(0x08, 0x8C, 0xCD));
    EXPECT_EQ(label->font().pixelSize(), 18);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(StyleClass::get(label), "headTitle");
    // What the sheet cannot draw, the application's style does: border skins and scroll bars.
    auto *gradient = new QWidget(&root);
    // The class names are set before polishing, which then creates the matching border skin as a
    // child object of the widget.
    StyleClass::set(gradient, "bgGradient coteBox");
    gradient->ensurePolished();
    auto *skin = gradient->findChild<ContainerBorderSkin *>();
    ASSERT_TRUE(skin);
    EXPECT_STREQ(skin->metaObject()->className(), "QVBackgroundGradientSkin");
    // Dropping "bgGradient" must remove the skin at once: the search on the next line runs without
    // any event processing in between.
    StyleClass::set(gradient, "coteBox");
    EXPECT_FALSE(gradient->findChild<ContainerBorderSkin *>());
    auto *bar = new QScrollBar(Qt::Vertical, &root);
    bar->ensurePolished();
    EXPECT_EQ(bar->sizeHint().width(), QVScrollBarSkin::vertical().thickness());
    // A check box in the sheet's large text still wears its pictures.
    auto *check = new QCheckBox(QStringLiteral("Remember"), &root);
    StyleClass::set(check, "lw");
    // The class comes from the sheet and the pictures from the skin style; both have to hold
    // together, so the test checks the font size and a pixel of the picture on the same control.
    AppSkinStyle::dress(check, QVCheckBoxSkin::kClassName);
    check->adjustSize();
    const QImage picture = AssetCatalogue::skins_big_cb_default.image();
    EXPECT_EQ(check->grab().toImage().pixelColor(14, 14), picture.pixelColor(14, 14));
    EXPECT_EQ(check->font().pixelSize(), 18);
    // The application object is shared with the tests that run later in this process, so the sheet
    // is taken off again.
    app->setStyleSheet(QString());
}

} // namespace

namespace {

// A class rule ranks above a type rule: each filled or bordered class shows its own colours on a
// plain QFrame (whose type rule makes bordered containers transparent) as on a QWidget.
TEST(AppStyleSheet, ClassRulesWinOverTypeRulesOnFramesAndWidgets)
{
    // The box sits at the root's corner, so a sample point is the same in both. For "tipsBox", x =
    // 1 falls in the border's columns 0 to 3 and x = 20 in the fill.
    struct Case { const char *styleClass; QPoint at; QColor expected; };
    const Case cases[] = {
        {"bcBox", {20, 20}, QColor(0x08, 0x8C, 0xCD)},
        {"noteBox", {20, 20}, QColor(0xC4, 0xEA, 0xFF)},
        {"tipsBox", {20, 20}, QColor(0xDC, 0xF3, 0xFF)},
        {"tipsBox", {1, 20}, QColor(0x92, 0xB0, 0xC6)},     // its 4-pixel border
        {"borderBox", {0, 20}, QColor(0x08, 0x8C, 0xCD)},
        {"bg", {20, 20}, QColor(0xC4, 0xEA, 0xFF)},
        {"voBox", {20, 20}, QColor(0xEE, 0xF1, 0xF2)},
        {"rightSpacerBox", {20, 20}, QColor(0x56, 0xB5, 0xEE)},
    };
    // Runs the whole table twice, since a QFrame is also reached by a type rule that a plain
    // QWidget does not get.
    for (const bool frame : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.styleClass) + (frame ? " on a QFrame" : " on a QWidget"));
            QWidget root;
            // The white root shows through wherever a box stays transparent, so a class rule that
            // loses to the type rule fails the colour check. The extra rule selects by object name
            // and so leaves the box untouched.
            root.setStyleSheet(AppStyleSheet::qtStyleSheet() + QStringLiteral("QWidget#root { background: white; }"));
            root.setObjectName(QStringLiteral("root"));
            root.setAttribute(Qt::WA_StyledBackground);
            root.resize(60, 60);
            QWidget *box = frame ? new QFrame(&root) : new QWidget(&root);
            box->setAttribute(Qt::WA_StyledBackground);
            box->setGeometry(0, 0, 40, 40);
            StyleClass::set(box, QString::fromLatin1(c.styleClass));
            root.ensurePolished();
            box->ensurePolished();
            EXPECT_EQ(root.grab().toImage().pixelColor(c.at), c.expected);
        }
    }
}

// The style sheet names a font with CJK glyphs, so Chinese texts do not show as boxes.
TEST(AppStyleSheet, TheFontListNamesACjkFont)
{
    // The check is on the start of the sheet, so the AppWindow rule has to stay first, with Arial
    // ahead of the CJK font in its list.
    EXPECT_TRUE(AppStyleSheet::qtStyleSheet().startsWith(
        QStringLiteral("AppWindow { font-family: \"Arial\", \"WenQuanYi Micro Hei\"")));
}

} // namespace
