#include "common/Scale9Skin.h"
#include "common/UIButton.h"
#include "skins/AppStyleSheet.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// A caption that changes on a button already on screen (a language switch) is whole at once,
// before any event runs: a picture taken then, or a paint that comes first, never cuts it.
TEST(UIButtonTest, ACaptionThatChangesOnScreenFitsAtOnce)
{
    AppStyleSheet::registerOnce(*qApp);
    struct Case { const char *before; const char *after; int height; };
    const Case cases[] = {
        {"OK", "确定", 32},
        {"Cancel", "取消", 32},
        {"确定", "OK", 26},
        {"OK", "Send the answers of this vote now", 32},
        {"Send the answers of this vote now", "是", 25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.after);
        QWidget host;
        host.resize(600, 80);
        auto *row = new QHBoxLayout(&host);
        auto *button = new UIButton(&host);
        button->setH(c.height);
        button->setText(QString::fromUtf8(c.before));
        row->addWidget(button);
        host.show();
        QApplication::processEvents();

        button->setText(QString::fromUtf8(c.after));
        const QRect caption = button->lbl()->geometry();
        EXPECT_GE(caption.width(), button->lbl()->sizeHint().width());
        EXPECT_TRUE(button->rect().contains(caption));
        EXPECT_EQ(caption.center().x(), button->rect().center().x());
        ASSERT_TRUE(button->skin());
        EXPECT_EQ(button->skin()->width(), button->width());
        ASSERT_TRUE(button->skin()->bitmap());
        EXPECT_EQ(button->skin()->bitmap()->result().width(), button->width());
        testsupport::savePicture(&host, QStringLiteral("UIButton_%1_to_%2").arg(QString::fromUtf8(c.before).left(6), QString::fromUtf8(c.after).left(6)));
    }
}

// A button moved by its parent (a row shown above it) is drawn where it is now, enabled or
// faded: its pixels differ from the background beside it.
TEST(UIButtonTest, AButtonMovedWithItsParentIsDrawnWhereItIs)
{
    AppStyleSheet::registerOnce(*qApp);
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "faded");
        QWidget host;
        host.resize(300, 200);
        host.setStyleSheet(QStringLiteral("background: white"));
        host.setAutoFillBackground(true);
        auto *row = new QWidget(&host);
        row->setGeometry(20, 10, 200, 40);
        auto *button = new UIButton(row);
        button->setText(QStringLiteral("Log in"));
        button->move(30, 4);
        button->setE(false);
        host.show();
        QApplication::processEvents();
        (void)host.grab();
        button->setE(enabled);
        row->move(20, 120);
        QApplication::processEvents();
        const QImage shown = host.grab().toImage();
        const QRect place(button->mapTo(&host, QPoint(0, 0)), button->size());
        int drawn = 0;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                drawn += shown.pixel(x, y) != shown.pixel(place.left() - 3, y);
        EXPECT_GT(drawn, place.width() * place.height() / 2);
    }
}

} // namespace
