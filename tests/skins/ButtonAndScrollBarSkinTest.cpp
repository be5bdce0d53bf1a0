/*
 * Tests how check boxes, radio buttons and scroll bars are drawn from pictures. The first tests
 * ask the skins directly which state applies and which picture belongs to it, then compare dressed
 * controls with the catalogue's images. The scroll bar tests cover the bar's state, the layout of
 * track, arrows and thumb, and the answers the style gives to Qt. Three more tests save pictures
 * for viewing and check little beyond the saving itself.
 */
#include "support/Pictures.h"

#include "assets/AssetCatalogue.h"
#include "skins/AppSkinStyle.h"
#include "skins/QVCheckBoxSkin.h"
#include "skins/QVRadioButtonSkin.h"
#include "skins/QVScrollBarSkin.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(QVCheckBoxSkin, EachStateShowsExactlyOnePicture)
{
    using A = AssetCatalogue;
    // The entries are held by reference, so the table refers to the catalogue's own images and
    // copies none.
    struct Case { const char *state; const AssetImage &checkBox; const AssetImage &radio; };
    const Case cases[] = {
        {"up", A::skins_big_cb_default, A::skins_big_rb_default},
        {"over", A::skins_big_cb_default, A::skins_big_rb_default},
        {"down", A::skins_big_cb_default, A::skins_big_rb_default},
        {"disabled", A::skins_big_cb_default_disabled, A::skins_big_rb_default_disabled},
        {"upAndSelected", A::skins_big_cb_selected, A::skins_big_rb_selected},
        {"overAndSelected", A::skins_big_cb_selected, A::skins_big_rb_selected},
        {"downAndSelected", A::skins_big_cb_selected, A::skins_big_rb_selected},
        {"disabledAndSelected", A::skins_big_cb_selected_disabled, A::skins_big_rb_selected_disabled},
    };
    // Collects the element shown for each state. Up, over and down share one picture, yet each
    // state has an element of its own, which is why eight different numbers are expected from only
    // four check box pictures.
    QSet<int> seen;
    for (const Case &c : cases) {
        const QList<int> visible = QVCheckBoxSkin::instance().visibleElements(c.state);
        // Asserted because first() needs an element. Two visible elements would draw pictures over
        // one another.
        ASSERT_EQ(visible.size(), 1) << c.state;
        seen.insert(visible.first());
        EXPECT_EQ(QVCheckBoxSkin::instance().pictureFor(c.state), c.checkBox) << c.state;
        EXPECT_EQ(QVRadioButtonSkin::instance().pictureFor(c.state), c.radio) << c.state;
        EXPECT_EQ(QVRadioButtonSkin::instance().visibleElements(c.state), visible);
    }
    EXPECT_EQ(seen.size(), 8);
    EXPECT_EQ(QVCheckBoxSkin::states().first(), "up");
    // The first argument is enabled and the last is selected. A disabled control ignores the
    // pointer, and a press outranks hovering: with both given, the state is "down" and not "over".
    EXPECT_EQ(QVCheckBoxSkin::stateOf(false, true, true, true), "disabledAndSelected");
    EXPECT_EQ(QVCheckBoxSkin::stateOf(true, true, true, false), "down");
    EXPECT_EQ(QVCheckBoxSkin::stateOf(true, true, false, true), "overAndSelected");
}

TEST(QVCheckBoxSkin, DressedControlsDrawTheirPictureAndLabel)
{
    QWidget window;
    window.resize(200, 60);
    auto *box = new QCheckBox(QStringLiteral("Remember"), &window);
    AppSkinStyle::dress(box, QVCheckBoxSkin::kClassName);
    box->move(0, 0);
    // Comes after dressing, so the size is the one the skin measures for this font and text rather
    // than that of the platform's own check box.
    box->adjustSize();
    window.show();
    const QImage picture = AssetCatalogue::skins_big_cb_default.image();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(box->size(), QVCheckBoxSkin::instance().measure(box->fontMetrics(), box->text()));
    // The control must be at least 35 pixels wider than its label, or the text would be cut off.
    EXPECT_GE(box->width(), 35 + box->fontMetrics().horizontalAdvance(box->text()));
    // The picture lies at the control's top left corner at its natural size, so the same point can
    // be read in both images.
    const QPoint middle(picture.width() / 2, picture.height() / 2);
    EXPECT_EQ(box->grab().toImage().pixelColor(middle), picture.pixelColor(middle));
    // The next grab paints the control anew, so the selected picture shows without waiting for a
    // repaint.
    box->setChecked(true);
    const QImage selected = AssetCatalogue::skins_big_cb_selected.image();
    EXPECT_EQ(box->grab().toImage().pixelColor(middle), selected.pixelColor(middle));
    // A press on the label toggles it: the whole control answers the pointer.
    QStyleOptionButton option;
    // Fills in the control's rectangle and state, from which the style works out the clickable
    // area. The tested point is 2 pixels from the right edge, far from the picture.
    option.initFrom(box);
    EXPECT_TRUE(box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box).contains(QPoint(box->width() - 2, 5)));
}

TEST(QVCheckBoxSkin, PicturesOfEveryState)
{
    // The three loops give eight controls: both kinds, enabled and disabled, selected and not.
    QWidget window;
    window.setObjectName("window");
    window.setStyleSheet("QWidget#window { background: #e9f8ff; }");
    auto *column = new QVBoxLayout(&window);
    for (bool radio : {false, true}) {
        for (bool enabled : {true, false}) {
            for (bool selected : {false, true}) {
                QAbstractButton *control = radio ? static_cast<QAbstractButton *>(new QRadioButton(&window))
                                                 : static_cast<QAbstractButton *>(new QCheckBox(&window));
                // Radio buttons with the same parent exclude one another by default, so checking
                // the second selected one would clear the first. Switching this off lets both
                // appear selected.
                control->setAutoExclusive(false);
                AppSkinStyle::dress(control, radio ? QVRadioButtonSkin::kClassName : QVCheckBoxSkin::kClassName);
                control->setText(QStringLiteral("%1 %2 %3").arg(radio ? "radio" : "check box",
                                                                 enabled ? "enabled" : "disabled",
                                                                 selected ? "selected" : "not selected"));
                control->setChecked(selected);
                control->setEnabled(enabled);
                column->addWidget(control);
            }
        }
    }
    window.show();
    EXPECT_TRUE(testsupport::savePicture(&window, QStringLiteral("check_box_and_radio_skins")));
}

TEST(QVScrollBarSkin, NothingToScrollIsInactive)
{
    // Inactive comes before disabled: a bar with an empty range is inactive even when it is not
    // enabled. A maximum below the minimum, such as 0 to -5, also counts as an empty range. Both
    // states are drawn at half strength.
    struct Case { int minimum; int maximum; bool enabled; const char *state; double alpha; };
    const Case cases[] = {
        {0, 0, true, "inactive", 0.5}, {0, -5, true, "inactive", 0.5}, {0, 0, false, "inactive", 0.5},
        {0, 10, false, "disabled", 0.5}, {0, 10, true, "normal", 1.0},
    };
    for (const Case &c : cases) {
        const QString state = QVScrollBarSkin::barState(c.minimum, c.maximum, c.enabled);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(QVScrollBarSkin::barAlpha(state), c.alpha);
    }
    const QVScrollBarSkin &v = QVScrollBarSkin::vertical();
    // The thumb has one picture for pointed at and pressed, and another for at rest and disabled.
    EXPECT_EQ(v.thumbPicture("over"), v.thumbPicture("down"));
    EXPECT_EQ(v.thumbPicture("disabled"), v.thumbPicture("up"));
    EXPECT_NE(v.thumbPicture("up"), v.thumbPicture("over"));

    QScrollBar bar(Qt::Vertical);
    // A widget does not own the style it is given, so the shared instance outlives this bar.
    bar.setStyle(AppSkinStyle::instance());
    bar.setRange(0, 0);
    bar.resize(v.thickness(), 120);
    QStyleOptionSlider option;
    // initFrom copies the widget's rectangle and state, so the bar is resized beforehand. It knows
    // nothing of scroll bars, so orientation and range are filled in by hand.
    option.initFrom(&bar);
    option.orientation = Qt::Vertical;
    option.minimum = 0;
    option.maximum = 0;
    // With nothing to scroll there is no thumb, and a press in the middle of the arrow hits no
    // part at all.
    EXPECT_TRUE(bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar).isEmpty());
    const QRect up = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, &bar);
    EXPECT_EQ(bar.style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, up.center(), &bar), QStyle::SC_None);
}

TEST(QVScrollBarSkin, TrackSpansTheBarLessTenAtEachEnd)
{
    for (const QVScrollBarSkin *skin : {&QVScrollBarSkin::vertical(), &QVScrollBarSkin::horizontal()}) {
        const bool vertical = skin->orientation() == Qt::Vertical;
        const QSize minimum = skin->minimumSize();
        EXPECT_EQ(minimum, vertical ? QSize(11, 35) : QSize(35, 11));
        // 35 is the skin's minimum length and 200 an ordinary one. The track starts at 10 and is
        // 20 shorter than the bar: 15 at the minimum and 180 at 200.
        for (int length : {35, 200}) {
            const QRect bar = vertical ? QRect(0, 0, skin->thickness(), length) : QRect(0, 0, length, skin->thickness());
            const QRect track = skin->trackRect(bar);
            EXPECT_EQ(vertical ? track.height() : track.width(), length - 20);
            EXPECT_EQ(vertical ? track.top() : track.left(), 10);
            const QRect decrement = skin->arrowRect(bar, true), increment = skin->arrowRect(bar, false);
            // An arrow's area is at least 13 pixels each way, although only 10 are kept free
            // before the track, so the two areas may overlap.
            EXPECT_GE(decrement.width(), 13);
            EXPECT_GE(decrement.height(), 13);
            EXPECT_EQ(vertical ? increment.bottom() : increment.right(), length - 1);
            // The thumb keeps its length at every position; a horizontal bar lines parts up on top.
            const QRect first = skin->thumbRect(bar, 0, 100, 0), last = skin->thumbRect(bar, 0, 100, 100);
            EXPECT_EQ(first.size(), last.size());
            EXPECT_EQ(vertical ? first.top() : first.left(), 10);
            // The thumb can end flush with the track only when the track is longer than the thumb.
            // At length 200 the last thumb pixel is 189, the track's last one; a bar too short for
            // its thumb is left out of this check.
            if (length > 20 + skin->thumbLength()) {
                EXPECT_EQ(vertical ? last.bottom() : last.right(), length - 11);
            }
            if (!vertical) {
                EXPECT_EQ(first.top(), 0);
            }
        }
    }
}

TEST(QVScrollBarSkin, PicturesOfScrollAreas)
{
    QWidget window;
    window.resize(330, 140);
    window.setObjectName("window");
    window.setStyleSheet("QWidget#window { background: #ffffff; }");
    // Builds one scroll area whose horizontal bar is always shown, and whose vertical policy,
    // number of lines and enabled state vary. The bars get the skin style one by one, as this test
    // sets no style for the whole application.
    const auto area = [&](QRect geometry, int lines, Qt::ScrollBarPolicy policy, bool enabled) {
        auto *scroller = new QScrollArea(&window);
        scroller->setGeometry(geometry);
        scroller->setVerticalScrollBarPolicy(policy);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroller->verticalScrollBar()->setStyle(AppSkinStyle::instance());
        scroller->horizontalScrollBar()->setStyle(AppSkinStyle::instance());
        auto *content = new QLabel;
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text << QStringLiteral("line %1 of the chat, long enough to scroll sideways").arg(i);
        content->setText(text.join('\n'));
        // The scroll area takes ownership of the label, which was made without a parent.
        scroller->setWidget(content);
        scroller->setEnabled(enabled);
        return scroller;
    };
    QScrollArea *normal = area(QRect(5, 5, 100, 130), 30, Qt::ScrollBarAlwaysOn, true);
    normal->verticalScrollBar()->setValue(normal->verticalScrollBar()->maximum() / 3);
    area(QRect(115, 5, 100, 130), 30, Qt::ScrollBarAlwaysOn, false);
    // One line fits the height, so the vertical bar has nothing to scroll; the policy keeps it on
    // show in its inactive look.
    area(QRect(225, 5, 100, 130), 1, Qt::ScrollBarAlwaysOn, true);
    window.show();
    // Read after the window is shown, when the layout has given the bar its width.
    EXPECT_EQ(normal->verticalScrollBar()->width(), QVScrollBarSkin::vertical().thickness());
    EXPECT_TRUE(testsupport::savePicture(&window, QStringLiteral("scroll_bars_normal_disabled_inactive")));
}

TEST(QVScrollBarSkin, PicturesOfPointedAndPressedParts)
{
    // Vertical bars with one part pointed at or pressed (the thumb, then each arrow), and a
    // horizontal bar with its thumb pointed at.
    QImage picture(150, 130, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be filled before anything is painted on
    // it.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // Paints one bar through the skin without any widget, which allows a pointed or pressed part
    // to be shown without moving a real pointer. The position of 40 in a range of 0 to 100 keeps
    // the thumb away from both ends.
    const auto bar = [&](Qt::Orientation orientation, QPoint at, int length, QStyle::SubControl part,
                         QStyle::StateFlag flag) {
        const QVScrollBarSkin &skin = QVScrollBarSkin::of(orientation);
        QStyleOptionSlider option;
        option.orientation = orientation;
        option.minimum = 0;
        option.maximum = 100;
        option.sliderPosition = 40;
        // The pointer counts as over the bar in every case, so the flag matters only when it is
        // State_Sunken. The part named in activeSubControls is the one that is pointed at or
        // pressed.
        option.state = QStyle::State_Enabled | QStyle::State_MouseOver | flag;
        option.activeSubControls = part;
        // The rectangle starts away from the origin, so the skin has to place its parts relative
        // to it. The length runs along the bar, and the thickness comes from the skin.
        option.rect = QRect(at, orientation == Qt::Vertical ? QSize(skin.thickness(), length)
                                                            : QSize(length, skin.thickness()));
        skin.paint(painter, option);
    };
    bar(Qt::Vertical, QPoint(5, 5), 90, QStyle::SC_ScrollBarSlider, QStyle::State_MouseOver);
    bar(Qt::Vertical, QPoint(40, 5), 90, QStyle::SC_ScrollBarSlider, QStyle::State_Sunken);
    bar(Qt::Vertical, QPoint(75, 5), 90, QStyle::SC_ScrollBarSubLine, QStyle::State_MouseOver);
    bar(Qt::Vertical, QPoint(110, 5), 90, QStyle::SC_ScrollBarAddLine, QStyle::State_Sunken);
    bar(Qt::Horizontal, QPoint(5, 105), 140, QStyle::SC_ScrollBarSlider, QStyle::State_MouseOver);
    // Painting is finished before the image is saved, while the painter object itself lives on to
    // the end of the test.
    painter.end();
    const QString dir = testsupport::picturesDir();
    EXPECT_TRUE(picture.save(dir + QStringLiteral("/scroll_bars_pointed_and_pressed.png")));
}

} // namespace
