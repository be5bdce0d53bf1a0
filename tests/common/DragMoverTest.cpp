#include "common/DragMover.h"

#include <QWidget>
#include <gtest/gtest.h>

// A dragged view may leave its area while the pointer moves; the drop puts it back inside, the
// top and left edges winning for a view that has been dragged off them.
TEST(DragMoverTest, TheDropPutsTheViewBackInsideItsArea)
{
    struct Case {
        QPoint dragTo;   // the view's top-left before the drop
        QPoint dropped;
    } const cases[] = {
        {{50, 60}, {50, 60}},        // inside: stays
        {{-30, 60}, {0, 60}},        // off the left edge
        {{50, -5}, {50, 0}},         // off the top
        {{350, 60}, {300, 60}},      // past the right edge: ends at it
        {{50, 290}, {50, 200}},      // past the bottom
        {{-10, 400}, {0, 200}},      // two edges at once
    };
    for (const Case &c : cases) {
        QWidget area;
        area.resize(400, 300);
        auto *view = new QWidget(&area);
        view->setGeometry(10, 10, 100, 100);
        DragMover drag(view);
        EXPECT_FALSE(drag.move(QPoint(5, 5)));              // no drag yet: the pointer is not followed
        EXPECT_EQ(view->pos(), QPoint(10, 10));
        drag.press(QPoint(5, 5));
        ASSERT_TRUE(drag.move(c.dragTo + QPoint(5, 5) - view->pos()));
        EXPECT_EQ(view->pos(), c.dragTo);
        EXPECT_TRUE(drag.release());
        EXPECT_EQ(view->pos(), c.dropped) << c.dragTo.x() << "," << c.dragTo.y();
        EXPECT_FALSE(drag.release());
    }
}
