#include "common/ElidedLabel.h"

#include <QImage>
#include <QPalette>

#include <functional>

#include <gtest/gtest.h>

namespace {

ElidedLabel *glowing(QWidget *parent)
{
    auto *label = new ElidedLabel(parent);
    label->setGlow(QColor(0x01, 0x65, 0x97));
    label->setSideRoom(2);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setText(QStringLiteral("Student 12"));
    label->setGeometry(0, 0, 120, 25);
    return label;
}

} // namespace

// The outlined letters are drawn once and then copied: every change to what they show is
// painted at once, as a label made in that state paints it.
TEST(ElidedLabelTest, AGlowingLabelRepaintsEveryChangeOfWhatItShows)
{
    struct Case {
        const char *what;
        std::function<void(ElidedLabel *)> change;
    } const cases[] = {
        {"text", [](ElidedLabel *l) { l->setText(QStringLiteral("学生 七")); }},
        {"narrower: the text is cut", [](ElidedLabel *l) { l->resize(40, 25); }},
        {"font", [](ElidedLabel *l) { QFont f = l->font(); f.setPixelSize(18); l->setFont(f); }},
        {"glow colour and pen", [](ElidedLabel *l) { l->setGlow(QColor(0xFF, 0xF0, 0x00), 2); }},
        {"letters' colour", [](ElidedLabel *l) {
             QPalette p = l->palette();
             p.setColor(QPalette::WindowText, Qt::black);
             l->setPalette(p);
         }},
        {"alignment", [](ElidedLabel *l) { l->setAlignment(Qt::AlignRight | Qt::AlignVCenter); }},
    };
    for (const Case &c : cases) {
        QWidget shown, fresh;
        ElidedLabel *label = glowing(&shown);
        const QImage before = label->grab().toImage();
        c.change(label);
        ElidedLabel *made = glowing(&fresh);
        c.change(made);
        const QImage after = label->grab().toImage();
        EXPECT_NE(after, before) << c.what;
        EXPECT_EQ(after, made->grab().toImage()) << c.what;
    }
}

// A label with a shorter wording shows the whole text where it fits and the shorter wording,
// whole, where it does not, and asks a layout for no less than the shorter wording's room.
TEST(ElidedLabelTest, AShorterWordingStandsInForTheCutText)
{
    ElidedLabel label;
    label.setText(QStringLiteral("Whiteboard 3"));
    label.setShortText(QStringLiteral("3"));
    const QFontMetrics metrics(label.font());
    const int least = label.minimumSizeHint().width();
    EXPECT_GE(least, metrics.horizontalAdvance(QStringLiteral("3")));
    EXPECT_LT(least, metrics.horizontalAdvance(QStringLiteral("…3")));
    const struct {
        int width;
        const char *shown;
    } cases[] = {{metrics.horizontalAdvance(QStringLiteral("Whiteboard 3")) + 4, "Whiteboard 3"},
                 {metrics.horizontalAdvance(QStringLiteral("…board 3")) + 2, "3"},
                 {least, "3"}};
    for (const auto &c : cases) {
        label.resize(c.width, 20);
        EXPECT_EQ(label.shownText(), QString::fromUtf8(c.shown)) << c.width;
    }
}
