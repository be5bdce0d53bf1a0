/*
 * Exercises the horizontal and vertical sliders through what can be observed from outside: part
 * geometry, signals, forwarded styles and the data tip. Each slider test builds its own window,
 * changes properties or sends pointer input, and reads the parts back. Values and thumb positions
 * are read straight after a setter, while appearance settings are read after validateNow(), which
 * carries them to the parts. The part skins are also tested on bare buttons, and the last test
 * saves pictures of sliders in many settings side by side.
 */
#include "SliderFixture.h"
#include "support/Pictures.h"

#include "assets/EmbedUtil.h"
#include "skins/QVHSlider.h"
#include "skins/QVHSliderSkin.h"
#include "skins/QVHSliderSkinInnerClass0.h"
#include "skins/QVHSliderThumbSkin.h"
#include "skins/QVHSliderTrackHighLightSkin.h"
#include "skins/QVHSliderTrackSkin.h"
#include "skins/QVVSlider.h"
#include "skins/SliderSkinBase.h"

#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

using platform::binding::PropertyChangeEvent;

namespace {

// The sound menu's slider: 0 to 1 in tenths, 150 by 15.
QVHSlider *soundSlider(SliderFixture &f, QPoint at = QPoint(40, 80))
{
    auto *slider = f.add<QVHSlider>(QRect(at, QSize(150, 15)), 0, 1, 0.1);
    slider->setThumbTop(-8);
    slider->setCornerRadius(6);
    slider->setTrackColor(0x666666);
    slider->setTrackHighLightColor(0x6AC3ED);
    // With this style a move changes the value itself, not just the pending one; tests that read
    // value() in the middle of a drag depend on it.
    slider->setStyle(QStringLiteral("liveDragging"), true);
    // add() has already run one pass, before these settings were made, so they need another to
    // reach the parts.
    slider->validateNow();
    return slider;
}

// The upright counterpart: 0 to 1 in tenths, 15 by 100, with live dragging and the thumb starting
// 6 pixels left of the slider.
QVVSlider *volumeSlider(SliderFixture &f, QPoint at = QPoint(40, 40))
{
    auto *slider = f.add<QVVSlider>(QRect(at, QSize(15, 100)), 0, 1, 0.1);
    slider->setThumbLeft(-6);
    slider->setCornerRadius(0);
    slider->setTrackColor(0x666666);
    slider->setTrackHighLightColor(0x6AC3ED);
    slider->setStyle(QStringLiteral("liveDragging"), true);
    slider->validateNow();
    return slider;
}

// The thumb's centre rounded to a whole pixel, halves going up: a thumb at x 10 and 20 wide gives
// 20, one 21 wide gives 20.5 and so 21. It can be compared with the highlight's width because the
// highlight starts at the slider's left edge.
int expectedHighlightWidth(SliderBase *slider)
{
    return int(std::floor(slider->thumb()->x() + slider->thumb()->width() * 0.5 + 0.5));
}

TEST(QVHSlider, HighlightEndsAtTheThumbCentreWhileDragging)
{
    SliderFixture f;
    auto *slider = f.add<QVHSlider>(QRect(20, 80, 200, 15), 0, 100, 1);
    QSignalSpy changes(slider, &SliderBase::change);
    slider->setValue(20);
    // Taken after the value is set, so that the 40 pixels are measured from where the thumb stands
    // at 20, not from the left end.
    const int thumbX = slider->thumb()->x();
    SliderFixture::dragThumb(slider, QPointF(40, 0));
    // Without live dragging the pending value moves and the value waits for the release.
    EXPECT_GT(slider->pendingValue(), 20);
    EXPECT_EQ(slider->value(), 20);
    // The thumb has less than 200 pixels of travel for 100 steps, so a step is under two pixels.
    // Settling on the nearest step may therefore shift the thumb slightly from the pointer, which
    // the tolerance of one pixel allows for.
    EXPECT_NEAR(slider->thumb()->x(), thumbX + 40, 1);
    EXPECT_EQ(slider->trackHighLight()->width(), expectedHighlightWidth(slider));
    EXPECT_EQ(changes.count(), 0);
    // The thumb has moved by now, and its middle in its own coordinates is again the point where
    // it was gripped, so the release adds no sideways movement.
    SliderFixture::release(slider->thumb(), QPointF(slider->thumb()->width() / 2.0, 5));
    EXPECT_EQ(slider->value(), slider->pendingValue());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(slider->trackHighLight()->width(), expectedHighlightWidth(slider));
}

TEST(QVHSlider, LiveDraggingSetsTheValueOnEveryStep)
{
    SliderFixture f;
    QVHSlider *slider = soundSlider(f);
    QSignalSpy changes(slider, &SliderBase::change);
    SliderFixture::dragThumb(slider, QPointF(60, 0));
    EXPECT_EQ(slider->value(), slider->pendingValue());
    EXPECT_GT(slider->value(), 0);
    // The drag sends a single move, hence a single change. The release below must not announce it
    // again, since the value has already been taken over.
    EXPECT_EQ(changes.count(), 1);
    SliderFixture::release(slider->thumb(), QPointF(5, 5));
    EXPECT_EQ(changes.count(), 1);
}

TEST(QVHSlider, EmptyRangeKeepsTheThumbAtTheStart)
{
    SliderFixture f;
    // A maximum equal to the minimum, then one below it. A position worked out as a share of the
    // range would divide by 0 in the first case and by -3 in the second, so the thumb is expected
    // to stay at 0 in both.
    for (double maximum : {5.0, 2.0}) {
        auto *slider = f.add<QVHSlider>(QRect(20, 80, 200, 15), 5, maximum, 1);
        slider->setValue(9);
        EXPECT_EQ(slider->thumb()->x(), 0);
        // Half a thumb: the highlight ends at the thumb's centre at the left end.
        EXPECT_EQ(slider->trackHighLight()->width(), int(std::floor(slider->thumb()->width() * 0.5 + 0.5)));
    }
}

TEST(QVHSlider, ValuesSetByTheProgramSnapAndAnnounceNoChange)
{
    SliderFixture f;
    QVHSlider *slider = soundSlider(f);
    QSignalSpy changes(slider, &SliderBase::change);
    QSignalSpy commits(slider, &SliderBase::valueCommit);
    struct Case { double in; double out; };
    // With steps of 0.1, 0.34 goes down to 0.3 and 0.35 up to 0.4; -1 and 7 are held to the ends
    // of the range, and 0.7 is already on a step. The order matters for the commit count below:
    // from 0 the value goes to 0.3, 0.4, 0, 1 and 0.7, so each call really changes it.
    for (const Case c : {Case{0.34, 0.3}, Case{0.35, 0.4}, Case{-1, 0}, Case{7, 1}, Case{0.7, 0.7}}) {
        slider->setValue(c.in);
        // Compared with a small tolerance, because a multiple of 0.1 need not be the same double
        // as the literal: 3 * 0.1 is slightly more than 0.3.
        EXPECT_DOUBLE_EQ(slider->value(), c.out) << c.in;
        EXPECT_DOUBLE_EQ(slider->pendingValue(), c.out);
    }
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(commits.count(), 5);
    // Setting the value already held must not commit again, so the count stays at 5.
    slider->setValue(0.7);
    EXPECT_EQ(commits.count(), 5);
}

TEST(QVHSlider, PressOnTrackOrHighlightMovesTheValueThere)
{
    SliderFixture f;
    auto *slider = f.add<QVHSlider>(QRect(20, 80, 200, 15), 0, 100, 10);
    QSignalSpy changes(slider, &SliderBase::change);
    const int thumbWidth = slider->thumb()->width();
    // The distance the thumb can travel. Its centre runs from half a thumb to 200 less half a
    // thumb, so half a thumb plus 0.8 of this distance stands for 80.
    const double span = 200 - thumbWidth;
    // The pressed point is where the thumb's centre goes.
    SliderFixture::press(slider->track(), QPointF(thumbWidth / 2.0 + span * 0.8, 7));
    EXPECT_DOUBLE_EQ(slider->value(), 80);
    EXPECT_EQ(changes.count(), 1);
    // At 80 the highlight reaches past this point, so a pointer here would meet the highlight and
    // not the track. The same formula serves both parts, as both count from the slider's left end.
    SliderFixture::press(slider->trackHighLight(), QPointF(thumbWidth / 2.0 + span * 0.3, 7));
    EXPECT_DOUBLE_EQ(slider->value(), 30);
    EXPECT_EQ(changes.count(), 2);
    // Pressing where the value already is changes nothing.
    SliderFixture::press(slider->track(), QPointF(thumbWidth / 2.0 + span * 0.3, 7));
    EXPECT_EQ(changes.count(), 2);
    slider->setEnabled(false);
    // This point stands for 0, so a disabled slider that still took the press would drop from 30
    // to 0.
    SliderFixture::press(slider->track(), QPointF(thumbWidth / 2.0, 7));
    EXPECT_DOUBLE_EQ(slider->value(), 30);
}

TEST(QVHSlider, AppearanceReachesThePartsInTheCommitPass)
{
    SliderFixture f;
    auto *slider = f.add<QVHSlider>(QRect(20, 80, 200, 15), 0, 100, 1);
    // Untouched: only the visibilities and the highlight colour went out.
    EXPECT_TRUE(slider->trackHighLight()->hasOwnStyle("themeColor"));
    EXPECT_EQ(slider->trackHighLight()->getStyle("themeColor").toUInt(), 0x6AC3EDu);
    EXPECT_FALSE(slider->track()->hasOwnStyle("themeColor"));
    EXPECT_FALSE(slider->skin()->hasOwnStyle("txt"));

    QList<QString> announced;
    QObject::connect(slider, &SkinWidget::propertyChange, [&](const PropertyChangeEvent &e) { announced << e.property; });
    slider->setTrackColor(0x666666);     // the value it holds: no announcement
    slider->setTrackColor(0x123456);
    slider->setTrackColor(0x666666);
    // The setter announces at once, without waiting for a pass: once for the change to 0x123456
    // and once for the change back. The extra parentheses keep the macro from splitting the list
    // at its comma.
    EXPECT_EQ(announced, (QList<QString>{"_trackColor", "_trackColor"}));
    auto *trackSkin = qobject_cast<QVHSliderTrackSkin *>(slider->track()->skin());
    // The slider holds 0x666666 again, but nothing has been passed on yet, so the skin still shows
    // its own colour until the pass below.
    EXPECT_NE(trackSkin->trackColor(), 0x666666u);
    slider->validateNow();
    EXPECT_EQ(trackSkin->trackColor(), 0x666666u);

    slider->setBorderWeight(2);
    slider->setBorderWeightHighLight(1);
    slider->validateNow();
    auto *highlightSkin = qobject_cast<QVHSliderTrackHighLightSkin *>(slider->trackHighLight()->skin());
    EXPECT_EQ(highlightSkin->borderWeight(), 2);
    EXPECT_EQ(highlightSkin->borderWeightHighLight(), 1);
    // A positive highlight weight takes away the inset that the border weight of 2 would otherwise
    // give.
    EXPECT_EQ(highlightSkin->inset(), 0);
    EXPECT_FALSE(slider->track()->hasOwnStyle("borderWeightHighLight"));

    slider->setThumbTop(-8);
    slider->setShowThumb(false);
    slider->validateNow();
    EXPECT_EQ(slider->thumb()->y(), -8);
    EXPECT_FALSE(slider->thumb()->isVisibleTo(slider));
    // A hidden thumb is still placed: the highlight still ends at its centre.
    slider->setValue(50);
    EXPECT_EQ(slider->trackHighLight()->width(), expectedHighlightWidth(slider));
}

TEST(QVHSlider, InheritedHighlightColourStyleOnlyForwardsThePropertyAgain)
{
    SliderFixture f;
    auto *slider = f.add<QVHSlider>(QRect(20, 80, 200, 15), 0, 100, 1);
    slider->setTrackHighLightColor(0x00FF00);
    slider->validateNow();
    // Marks the part with a colour that neither the property nor the style uses, so the final
    // reading tells who wrote last: 0x111111 would mean nobody, 0xFF0000 the style, and 0x00FF00
    // the property.
    slider->trackHighLight()->setStyle("themeColor", 0x111111);
    slider->setStyle("trackHighLightColor", 0xFF0000);
    slider->validateNow();
    EXPECT_EQ(slider->trackHighLight()->getStyle("themeColor").toUInt(), 0x00FF00u);
}

TEST(QVHSlider, SkinShowsTheTextOverTheTrackAndUnderTheThumb)
{
    SliderFixture f;
    auto *slider = f.add<QVHSlider>(QRect(20, 80, 200, 15), 0, 100, 1);
    auto *skin = qobject_cast<QVHSliderSkin *>(slider->skin());
    EXPECT_TRUE(skin->txtLabel()->text().isEmpty());
    EXPECT_EQ(skin->txtFontSize(), 12);    // unset at the start: stays readable
    slider->setTxt(QStringLiteral("42%"));
    slider->setTxtColor(0xFF0000);
    slider->validateNow();
    EXPECT_EQ(skin->txtLabel()->text(), "42%");
    EXPECT_EQ(skin->txtColor(), 0xFF0000u);
    EXPECT_EQ(skin->txtFontSize(), 12);
    // Style names are matched by case, so "TXT" is not the text, and a notification that names no
    // style must leave it alone too.
    skin->setStyle("TXT", QStringLiteral("ignored"));
    skin->styleChanged(QString());
    EXPECT_EQ(skin->txt(), "42%");
    // Qt keeps child widgets in stacking order, the lowest first, so a smaller index means further
    // below.
    const QList<QWidget *> order = skin->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    EXPECT_LT(order.indexOf(skin->trackHighLight()), order.indexOf(skin->txtGroup()));
    EXPECT_LT(order.indexOf(skin->txtGroup()), order.indexOf(skin->thumb()));
    EXPECT_EQ(skin->minimumHeight(), 11);
}

TEST(QVHSlider, DisabledSliderIsFadedAndThumbPicturesFollowItsState)
{
    SliderFixture f;
    QVHSlider *slider = soundSlider(f);
    auto *thumbSkin = qobject_cast<QVHSliderThumbSkin *>(slider->thumb()->skin());
    EXPECT_EQ(thumbSkin->currentState(), "up");
    EXPECT_EQ(thumbSkin->picture(), EmbedUtil::SLIDER_THUMB);
    SliderFixture::press(slider->thumb(), QPointF(3, 3));
    EXPECT_EQ(thumbSkin->currentState(), "down");
    EXPECT_EQ(thumbSkin->imageElement(), 2);
    // Pressing shows the same picture as hovering; there is none of its own for "down".
    EXPECT_EQ(thumbSkin->picture(), EmbedUtil::SLIDER_THUMB_HOVER);
    SliderFixture::release(slider->thumb(), QPointF(3, 3));
    slider->setEnabled(false);
    // The fade applies to the skin as a whole, while the thumb goes back to the plain picture
    // instead of getting one for the disabled state.
    EXPECT_EQ(slider->skin()->alpha(), 0.5);
    EXPECT_EQ(thumbSkin->picture(), EmbedUtil::SLIDER_THUMB);
    slider->setEnabled(true);
    EXPECT_EQ(slider->skin()->alpha(), 1.0);
    // A new thumb skin starts "disabled", on the plain picture.
    QVHSliderThumbSkin fresh;
    EXPECT_EQ(fresh.imageElement(), 1);
    EXPECT_EQ(fresh.picture(), EmbedUtil::SLIDER_THUMB);
}

TEST(QVHSlider, DataTipShowsTheFormattedValueAboveTheThumb)
{
    SliderFixture f;
    QVHSlider *slider = soundSlider(f);
    // Rounds before converting, as a product that falls just short of a whole number would
    // otherwise lose a percent.
    slider->setDataTipFormatFunction([](double v) { return QString::number(int(std::lround(v * 100))) + "%"; });
    slider->setValue(0.5);
    // A drag by nothing is enough to bring up the tip and leaves the value at 0.5, which gives the
    // known text "50%".
    SliderFixture::dragThumb(slider, QPointF(0, 0));
    QVHSliderSkinInnerClass0 *tip = slider->dataTipInstance();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->labelDisplay()->text(), "50%");
    EXPECT_EQ(tip->outerDocument(), slider->skin());
    // The tip belongs to the window, not to the slider, so its position is in window coordinates
    // and the slider's own offset has to be added in the comparisons below.
    EXPECT_EQ(tip->parentWidget(), &f.window);
    EXPECT_EQ(tip->y(), slider->nominalGeometry().y() - 34);
    const int thumbCentre = slider->nominalGeometry().x() + slider->thumb()->x() + slider->thumb()->width() / 2;
    // Both centres come from whole-number halves, each of which may drop half a pixel.
    EXPECT_LE(std::abs(tip->x() + tip->width() / 2 - thumbCentre), 1);
    EXPECT_EQ(tip->size(), tip->labelDisplay()->sizeHint() + QSize(10, 10));
    testsupport::savePicture(&f.window, QStringLiteral("QVHSlider_dragging_with_data_tip"));
    // Counted from where the thumb stands now. Ten steps share less than 150 pixels, so 45 pixels
    // cover at least three of them and the text has to change with the value.
    SliderFixture::move(slider->thumb(), QPointF(slider->thumb()->width() / 2.0 + 45, 5));
    EXPECT_EQ(tip->labelDisplay()->text(), QString::number(int(std::lround(slider->value() * 100))) + "%");
    SliderFixture::release(slider->thumb(), QPointF(5, 5));
    EXPECT_EQ(slider->dataTipInstance(), nullptr);
}

TEST(QVHSlider, DataTipStaysInsideTheWindowAndOnlyWhereTipsAreShown)
{
    SliderFixture f;
    QVHSlider *top = soundSlider(f, QPoint(0, 10));
    SliderFixture::dragThumb(top, QPointF(0, 0));
    ASSERT_TRUE(top->dataTipInstance());
    // At its usual 34 pixels above the slider the tip would start at 10 - 34 = -24, and centring
    // it on a thumb at the left edge would push it out sideways as well, so both coordinates are
    // held at 0.
    EXPECT_EQ(top->dataTipInstance()->pos(), QPoint(0, 0));
    // Without a format function the value is written with two decimals.
    EXPECT_EQ(top->dataTipInstance()->data(), "0.00");
    SliderFixture::release(top->thumb(), QPointF(5, 5));

    QVHSlider *quiet = soundSlider(f, QPoint(40, 120));
    quiet->setShowDataTip(false);
    SliderFixture::dragThumb(quiet, QPointF(0, 0));
    EXPECT_EQ(quiet->dataTipInstance(), nullptr);
    SliderFixture::release(quiet->thumb(), QPointF(5, 5));
}

TEST(QVVSlider, HighlightRunsFromTheThumbCentreDown)
{
    SliderFixture f;
    QVVSlider *slider = volumeSlider(f);
    const int thumbHeight = slider->thumb()->height();
    for (double value : {0.0, 0.3, 1.0}) {
        slider->setValue(value);
        const double span = 100 - thumbHeight;
        // The scale runs upwards: 1 puts the thumb at y 0, and 0 puts it at the full span. If the
        // thumb were 21 high, the span would be 79, and 0.3 would give 55.3, so the thumb would
        // sit at 55 while the highlight's top would be 55.3 + 10.5 = 65.8.
        EXPECT_EQ(slider->thumb()->y(), int(std::lround(span * (1 - value)))) << value;
        // The highlight's top is not brought to whole pixels, unlike the thumb's.
        EXPECT_DOUBLE_EQ(slider->highlightTop(), span * (1 - value) + thumbHeight * 0.5);
        // Wherever the thumb is, the highlight reaches down to the bottom of the slider.
        EXPECT_EQ(slider->trackHighLight()->y() + slider->trackHighLight()->height(), 100);
    }
    // At the minimum the highlight is half a thumb high.
    slider->setValue(0);
    EXPECT_EQ(slider->trackHighLight()->height(), thumbHeight / 2);
    // An empty range puts the thumb at the top and highlights nearly all the track.
    slider->setMaximum(0);
    EXPECT_EQ(slider->thumb()->y(), 0);
    EXPECT_EQ(slider->trackHighLight()->y(), thumbHeight / 2);
    EXPECT_EQ(slider->thumb()->x(), -6);
    // From -6, a width of 21 ends at 15, level with the slider's right edge.
    EXPECT_EQ(slider->thumb()->width(), 21);
}

TEST(QVVSlider, DragUpRaisesTheValueAndTheTipSitsRightOfTheThumb)
{
    SliderFixture f;
    QVVSlider *slider = volumeSlider(f);
    // Up is negative y. Half the travel, starting from the bottom, is half the range, which falls
    // exactly on the step 0.5.
    SliderFixture::dragThumb(slider, QPointF(0, -(100 - slider->thumb()->height()) / 2.0));
    EXPECT_DOUBLE_EQ(slider->value(), 0.5);
    ASSERT_TRUE(slider->dataTipInstance());
    // The slider is 15 wide, so the tip begins 5 pixels beyond its right edge.
    EXPECT_EQ(slider->dataTipInstance()->x(), slider->nominalGeometry().x() + 20);
    const int thumbCentre = slider->nominalGeometry().y() + slider->thumb()->y() + slider->thumb()->height() / 2;
    EXPECT_LE(std::abs(slider->dataTipInstance()->y() + slider->dataTipInstance()->height() / 2 - thumbCentre), 1);
    testsupport::savePicture(&f.window, QStringLiteral("QVVSlider_dragging_with_data_tip"));
    SliderFixture::release(slider->thumb(), QPointF(5, 5));
}

TEST(QVVSlider, ForwardsOnlyWhatWasWritten)
{
    SliderFixture f;
    auto *slider = f.add<QVVSlider>(QRect(40, 40, 15, 100), 0, 1, 0.1);
    // Unlike the horizontal slider, which gives its highlight a colour from the start, this one
    // passes nothing on until the property is written. Setting the style of the same name does not
    // count as writing it.
    EXPECT_FALSE(slider->trackHighLight()->hasOwnStyle("themeColor"));
    slider->setStyle("trackHighLightColor", 0xFF0000);
    slider->validateNow();
    EXPECT_FALSE(slider->trackHighLight()->hasOwnStyle("themeColor"));
    slider->setBorderWeight(3);
    slider->validateNow();
    EXPECT_FALSE(slider->trackHighLight()->hasOwnStyle("borderWeight"));
    auto *highlightSkin = qobject_cast<QVHSliderTrackHighLightSkin *>(slider->trackHighLight()->skin());
    // The border weight set on the slider stays away from the highlight, so there is no outline.
    // Written on the part directly, as below, the same style does take effect and insets it by 3.
    EXPECT_FALSE(highlightSkin->hasOutline());
    slider->trackHighLight()->setStyle("borderWeight", 3);
    EXPECT_EQ(highlightSkin->inset(), 3);
}

TEST(SliderPartSkins, ReadTheirStylesFromTheirButton)
{
    // A row sets one style at most and lists all five readings, so it also shows that the other
    // four keep their defaults.
    struct Case { const char *style; QVariant value; int radius; bool shown; uint fill; uint outline; int weight; };
    const Case cases[] = {
        {nullptr, {}, 0, true, 0x70B2EE, 0, 0},                 // nothing set: square, theme colour
        {"cornerRadius", 6, 6, true, 0x70B2EE, 0, 0},
        {"showTrack", false, 0, false, 0x70B2EE, 0, 0},
        {"themeColor", 0x666666u, 0, true, 0x666666, 0, 0},
        {"borderColor", 0x333333u, 0, true, 0x70B2EE, 0x333333, 0},
        {"borderWeight", 2, 0, true, 0x70B2EE, 0, 2},
    };
    for (const Case &c : cases) {
        SkinButton button(QStringLiteral("track"));
        if (c.style)
            button.setStyle(QString::fromLatin1(c.style), c.value);
        // The skin is created after the style is set, so these rows check what it reads from its
        // button at creation. The checks after the loop set styles on a button that already has
        // its skin, and so depend on notifications.
        auto *skin = button.createSkin<QVHSliderTrackSkin>();
        EXPECT_EQ(skin->cornerRadius(), c.radius) << c.style;
        EXPECT_EQ(skin->showTrack(), c.shown) << c.style;
        EXPECT_EQ(skin->trackColor(), c.fill) << c.style;
        EXPECT_EQ(skin->trackBorderColor(), c.outline) << c.style;
        EXPECT_EQ(skin->borderWeight(), c.weight) << c.style;
    }
    // Later notifications by name; none for a change of all styles or another case.
    SkinButton button(QStringLiteral("track"));
    auto *skin = button.createSkin<QVHSliderTrackSkin>();
    button.setStyle("showTrack", false);
    EXPECT_FALSE(skin->showTrack());
    button.setStyle("showTrack", true);
    EXPECT_TRUE(skin->showTrack());
    button.setStyle("CornerRadius", 9);
    EXPECT_EQ(skin->cornerRadius(), 0);

    SkinButton highlight(QStringLiteral("trackHighLight"));
    auto *h = highlight.createSkin<QVHSliderTrackHighLightSkin>();
    struct Inset { int weight; int weightHighLight; int inset; };
    // A border weight of 2 gives an inset of 2 unless the highlight weight is above zero: 1 brings
    // it to 0, while 0 and -1 leave it. The same button serves all rows, so both styles are
    // written each time.
    for (const Inset c : {Inset{2, 0, 2}, Inset{2, 1, 0}, Inset{2, -1, 2}, Inset{0, 0, 0}}) {
        highlight.setStyle("borderWeight", c.weight);
        highlight.setStyle("borderWeightHighLight", c.weightHighLight);
        EXPECT_EQ(h->inset(), c.inset) << c.weight << " " << c.weightHighLight;
    }
}

TEST(SliderPictures, EverySliderInItsStates)
{
    SliderFixture f;
    f.window.resize(260, 260);
    QVHSlider *sound = soundSlider(f, QPoint(20, 30));
    sound->setValue(0.6);
    // Used as a progress bar: no thumb, a text over the track, and a highlight that still ends
    // where the hidden thumb's centre would be.
    auto *bar = f.add<QVHSlider>(QRect(20, 70, 200, 15), 0, 100, 1);
    bar->setTxtFontSize(14);
    bar->setShowThumb(false);
    bar->setThumbTop(-8);
    bar->setCornerRadius(0);
    bar->setTrackColor(0xFFFFFF);
    bar->setTrackBorderColor(0xB1D0EA);
    bar->setBorderWeight(1);
    bar->setTrackHighLightColor(0x00FF00);
    bar->setTxt(QStringLiteral("45%"));
    bar->setValue(45);
    auto *seek = f.add<QVHSlider>(QRect(20, 110, 220, 15), 0, 100, 1);
    seek->setThumbTop(-6);
    seek->setCornerRadius(0);
    seek->setBorderWeight(0);
    seek->setBorderWeightHighLight(1);
    seek->setTrackHighLightColor(0xC25F08);
    seek->setValue(30);
    QVHSlider *disabled = soundSlider(f, QPoint(20, 150));
    disabled->setValue(0.3);
    disabled->setEnabled(false);
    QVVSlider *volume = volumeSlider(f, QPoint(40, 180));
    // At its usual height of 100 it would end at 180 + 100 = 280, below the window's 260; with 70
    // it ends at 250.
    volume->resize(15, 70);
    volume->setValue(0.7);
    QVVSlider *quiet = volumeSlider(f, QPoint(90, 180));
    quiet->resize(15, 70);
    quiet->setValue(0);
    QVVSlider *off = volumeSlider(f, QPoint(140, 180));
    off->resize(15, 70);
    off->setValue(0.5);
    off->setEnabled(false);
    // The list type is spelled out because pointers to two different slider classes would not give
    // the loop a common type.
    for (SliderBase *s : std::initializer_list<SliderBase *>{sound, bar, seek, disabled, volume, quiet, off})
        s->validateNow();
    EXPECT_TRUE(testsupport::savePicture(&f.window, QStringLiteral("sliders_all_states")));
    // Held down while the second picture is taken, so the sound slider's thumb shows its pressed
    // look there.
    SliderFixture::press(sound->thumb(), QPointF(3, 3));
    EXPECT_TRUE(testsupport::savePicture(&f.window, QStringLiteral("sliders_sound_thumb_pressed")));
    SliderFixture::release(sound->thumb(), QPointF(3, 3));
}

} // namespace
