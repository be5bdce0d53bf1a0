#include "app/Lang.h"
#include "common/ElidedLabel.h"
#include "common/UIToolTip.h"
#include "skins/AppStyleSheet.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "viewkit/ToolTipHost.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Tips as the views make them: a widget's tooltip text in the tip its host shows, measured in
// the font the shown tip paints in once the style sheet has reached it.
TEST(UIToolTip, ShowsItsWholeTextOnOneLineWhereItFits)
{
    AppStyleSheet::registerOnce(*qApp);
    const auto tr = [](const char *key) { return Lang::getInstance()->getString(QString::fromLatin1(key)); };
    // Shared files' names come from the network and may have no space at all.
    const std::pair<const char *, QString> languages[] = {
        {"en_US", QStringLiteral("Quarterly_report_of_the_regional_committee_on_budget_planning_and_allocation_2026_v3.pdf")},
        {"zh_CN", QStringLiteral("第三季度区域委员会预算规划与分配工作报告_最终修订版_经财务部门审核并由委员会全体成员签字确认后归档_2026.pdf")},
    };
    for (const auto &[language, fileName] : languages) {
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
        const struct {
            const char *name;
            QString text;
            int mw;
        } cases[] = {
            {"clear", tr("WBShapesToolBar_Trash"), 0},
            {"hideUsers", tr("UIRoom_HideUserList"), 0},
            {"addBoard", tr("UIRoom_AddWhiteBoard"), 0},
            {"twoWordsNarrow", tr("UIRoom_MuteTip"), 120},
            {"sentence", tr("UISettingWin_PublishUndone"), 0},
            {"sentenceNarrow", tr("UISettingWin_PublishUndone"), 200},
            {"fileName", fileName, 0},
            {"fileNameNarrow", fileName, 120},
        };
        for (const auto &c : cases) {
            const QString &text = c.text;
            SCOPED_TRACE(QStringLiteral("%1 %2: %3").arg(QLatin1String(language), QLatin1String(c.name), text).toStdString());
            ASSERT_FALSE(text.isEmpty());
            QWidget target;
            target.setToolTip(text);
            ToolTipHost *host = ToolTipHost::install(&target, ToolTipHost::textTip(c.mw));
            auto *tip = qobject_cast<UIToolTip *>(host->showAt(QPoint(40, 40)));
            ASSERT_TRUE(tip);
            QApplication::processEvents();
            const QLabel *label = tip->label();
            EXPECT_EQ(label->font().families().value(0), QLatin1String(AppStyleSheet::kFontFamilies[0]));
            const QFontMetricsF metrics(label->font());
            const qreal oneLine = metrics.horizontalAdvance(text);
            if (oneLine <= tip->maxTextWidth()) {
                EXPECT_GE(label->width(), oneLine);
                EXPECT_LT(label->height(), 2 * metrics.lineSpacing());
            } else {
                EXPECT_EQ(label->width(), tip->maxTextWidth());
                // At least the lines the text takes broken anywhere: nothing is cut off.
                const QRect least = QFontMetrics(label->font())
                                        .boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWrapAnywhere, text);
                EXPECT_GE(label->height(), least.height());
            }
            // The box holds the text whole, with the tooltip's 1-pixel padding around it.
            const QRect inTip(label->mapTo(tip, QPoint(0, 0)), label->size());
            EXPECT_TRUE(tip->rect().adjusted(1, 1, -1, -1).contains(inTip));
            EXPECT_EQ(tip->width(), label->width() + 2);
            testsupport::savePicture(tip, QStringLiteral("UIToolTip_%1_%2").arg(QLatin1String(language), QLatin1String(c.name)));
            host->hideTip();
        }
    }
    testsupport::useShippedLanguage(QStringLiteral("en_US"));
}

// A tip that shows while its widget's tooltip changes (a switch that was just clicked) reads the
// new text at once, from whichever host of the widget answers it, and goes when the text does.
TEST(ToolTipHost, AShownTipFollowsItsWidgetsText)
{
    const auto shownText = [](ToolTipHost *host) {
        auto *tip = qobject_cast<UIToolTip *>(host->tip());
        return tip && tip->isVisible() ? tip->text() : QString();
    };
    QWidget target;
    target.resize(100, 20);
    target.setToolTip(QStringLiteral("Mute my microphone"));
    ToolTipHost *host = ToolTipHost::install(&target, ToolTipHost::textTip(0));
    const QPoint pointer(300, 200);
    host->showAt(pointer);
    target.setToolTip(QStringLiteral("Unmute my microphone"));
    EXPECT_EQ(shownText(host), QStringLiteral("Unmute my microphone"));
    EXPECT_EQ(host->tip()->pos(), pointer + QPoint(12, 16));
    // The same text again leaves the tip as it is.
    const QWidget *same = host->tip();
    target.setToolTip(QStringLiteral("Unmute my microphone"));
    EXPECT_EQ(host->tip(), same);
    target.setToolTip(QString());
    EXPECT_TRUE(shownText(host).isEmpty());

    // A cut name's whole text gives way to the widget's own tip when it gets one.
    QWidget button;
    auto *name = new ElidedLabel(&button);
    name->setFixedWidth(30);
    name->setText(QStringLiteral("A name much longer than its label"));
    ToolTipHost *whole = ToolTipHost::install(&button, ToolTipHost::wholeTextTip(name));
    ToolTipHost *own = ToolTipHost::install(&button, ToolTipHost::textTip(0));
    ASSERT_TRUE(name->isElided());
    whole->showAt(pointer);
    EXPECT_EQ(shownText(whole), name->text());
    button.setToolTip(QStringLiteral("Invite"));
    EXPECT_TRUE(shownText(whole).isEmpty());
    EXPECT_EQ(shownText(own), QStringLiteral("Invite"));
}

// A tip lies whole inside the window as well as the screen: near the window's right edge one
// that opens past it (the user list's icons' tips open a little right of the pointer) moves in.
TEST(ToolTipHost, ATipNearTheWindowsEdgeStaysInsideTheWindow)
{
    QWidget window;
    window.setGeometry(0, 0, 600, 400);
    auto *icon = new QWidget(&window);
    icon->setGeometry(580, 100, 12, 18);
    icon->setToolTip(QStringLiteral("Give the floor"));
    window.show();
    ToolTipHost *host = ToolTipHost::install(icon, ToolTipHost::textTip(0), {nullptr, 20, 0, true, false});
    const QPoint pointer = icon->mapToGlobal(QPoint(6, 9));
    QWidget *tip = host->showAt(pointer);
    ASSERT_TRUE(tip);
    const QRect room(window.mapToGlobal(QPoint(0, 0)), window.size());
    EXPECT_TRUE(room.contains(tip->frameGeometry())) << tip->frameGeometry().x() << "+" << tip->frameGeometry().width();
    EXPECT_GT(tip->y(), pointer.y()) << "under the pointer, not over it";
    host->hideTip();
}

} // namespace
