#include "common/ClickRule.h"
#include "support/ClickGestures.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>

#include <optional>

namespace {

using testsupport::Gesture;

struct Counted
{
    explicit Counted(QWidget *control)
    {
        QObject::connect(ClickRule::on(control), &ClickRule::clicked, control, [this] { ++clicks; });
    }
    int clicks = 0;
};

// Only a left press let go inside the control clicks, also when the press lands on a label
// inside the control; and a disabled control takes no click.
TEST(ClickRuleTest, OnlyALeftPressLetGoInsideAnEnabledControlClicks)
{
    for (const bool enabled : {true, false}) {
        for (const Gesture gesture : testsupport::kGestures) {
            SCOPED_TRACE(testing::Message() << testsupport::gestureName(gesture) << (enabled ? "" : ", disabled"));
            QWidget control;
            control.resize(60, 30);
            auto *caption = new QLabel(QStringLiteral("x"), &control);
            caption->setGeometry(10, 5, 40, 20);
            control.setEnabled(enabled);
            Counted counted(&control);
            testsupport::perform(&control, gesture);
            EXPECT_EQ(counted.clicks, enabled && gesture == Gesture::LeftClick ? 1 : 0);
        }
    }
}

TEST(ClickRuleTest, EachPressMakesAtMostOneClickAndADoubleClickMakesTwo)
{
    QWidget control;
    control.resize(40, 20);
    Counted counted(&control);
    EXPECT_EQ(ClickRule::on(&control), ClickRule::on(&control));    // one rule per control

    const QPoint middle(20, 10);
    testsupport::sendMouse(&control, &control, QEvent::MouseButtonPress, middle, Qt::LeftButton);
    testsupport::sendMouse(&control, &control, QEvent::MouseButtonRelease, middle, Qt::LeftButton);
    testsupport::sendMouse(&control, &control, QEvent::MouseButtonRelease, middle, Qt::LeftButton);
    EXPECT_EQ(counted.clicks, 1);

    testsupport::sendMouse(&control, &control, QEvent::MouseButtonDblClick, middle, Qt::LeftButton);
    testsupport::sendMouse(&control, &control, QEvent::MouseButtonRelease, middle, Qt::LeftButton);
    EXPECT_EQ(counted.clicks, 2);

    // Disabled between press and release: the press is lost even once enabled again.
    testsupport::sendMouse(&control, &control, QEvent::MouseButtonPress, middle, Qt::LeftButton);
    control.setEnabled(false);
    control.setEnabled(true);
    testsupport::sendMouse(&control, &control, QEvent::MouseButtonRelease, middle, Qt::LeftButton);
    EXPECT_EQ(counted.clicks, 2);
}

// On a control that takes double clicks, the left button's second press is the double click
// alone: the first click, then the double click, and no second click. The right button and a
// disabled control make no double click; nor does a control nobody takes them on (its second
// press is a click, as above).
TEST(ClickRuleTest, ADoubleClickTakenIsTheLeftButtonsSecondPressAlone)
{
    struct Case
    {
        const char *name;
        Qt::MouseButton button;
        bool enabled;
        int clicks;
        int doubleClicks;
    };
    for (const Case &c : {Case{"left", Qt::LeftButton, true, 1, 1}, Case{"right", Qt::RightButton, true, 0, 0},
                          Case{"disabled", Qt::LeftButton, false, 0, 0}}) {
        SCOPED_TRACE(c.name);
        QWidget control;
        control.resize(40, 20);
        control.setEnabled(c.enabled);
        Counted counted(&control);
        int doubleClicks = 0;
        QObject::connect(ClickRule::on(&control), &ClickRule::doubleClicked, &control, [&] { ++doubleClicks; });
        const QPoint middle(20, 10);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                        QEvent::MouseButtonRelease})
            testsupport::sendMouse(&control, &control, type, middle, c.button);
        EXPECT_EQ(counted.clicks, c.clicks);
        EXPECT_EQ(doubleClicks, c.doubleClicks);
    }
}

// A control inside another control: the click is the inner one's alone.
TEST(ClickRuleTest, AClickOnAControlInsideAnotherIsTheInnerOnesAlone)
{
    QWidget outer;
    outer.resize(100, 40);
    auto *inner = new QWidget(&outer);
    inner->setGeometry(30, 10, 40, 20);
    Counted outerClicks(&outer);
    Counted innerClicks(inner);
    testsupport::leftClick(inner);
    EXPECT_EQ(innerClicks.clicks, 1);
    EXPECT_EQ(outerClicks.clicks, 0);
}

// A release the rule makes no click of for anybody is not the control's: a control that takes
// only double clicks, over a view dragged by its presses, leaves the release to that view.
TEST(ClickRuleTest, AReleaseNobodyTakesAsAClickReachesTheViewsBelow)
{
    struct ReleaseWatch : QWidget
    {
        int releases = 0;
        void mousePressEvent(QMouseEvent *) override {}
        void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
    };
    for (const bool takesClicks : {false, true}) {
        SCOPED_TRACE(takesClicks ? "takes clicks" : "takes double clicks only");
        ReleaseWatch view;
        view.resize(100, 40);
        auto *picture = new QWidget(&view);
        picture->setGeometry(30, 10, 40, 20);
        int doubleClicks = 0;
        QObject::connect(ClickRule::on(picture), &ClickRule::doubleClicked, picture, [&] { ++doubleClicks; });
        std::optional<Counted> counted;
        if (takesClicks)
            counted.emplace(picture);
        testsupport::leftClick(picture);
        EXPECT_EQ(view.releases, takesClicks ? 0 : 1);
        EXPECT_EQ(counted ? counted->clicks : 0, takesClicks ? 1 : 0);
        EXPECT_EQ(doubleClicks, 0);
    }
}

} // namespace
