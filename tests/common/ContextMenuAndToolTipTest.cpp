/*
 * Exercises a context menu kept as a list of actions and a tooltip that wraps its text. Entries
 * are added, placed before a caption, found and removed by caption or index, then turned into a
 * QMenu; triggering an entry runs its handler and announces it. The tooltip test changes text and
 * maximum width in turn and reads the label's size after each change.
 */
#include "common/ContextMenuUtil.h"
#include "common/UIToolTip.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

TEST(ContextMenuUtil, ManagesEntriesByIndexAndCaption)
{
    QWidget target;
    ContextMenuUtil menu(&target, true);
    int chosen = 0;
    menu.add("Copy", [&] { chosen = 1; });
    menu.add("Paste", [&] { chosen = 2; }, true);
    menu.insert(QString("Paste"), "Cut", nullptr);
    // No entry is captioned Nothing, so Last goes to the end, while Cut lands before Paste.
    menu.insert(QString("Nothing"), "Last", nullptr);
    menu.add("Hidden", nullptr, false, true, false);
    QStringList captions;
    for (QAction *a : menu.customItems())
        captions << a->text();
    EXPECT_EQ(captions, QStringList({"Copy", "Cut", "Paste", "Last", "Hidden"}));
    EXPECT_EQ(menu.getIndexByCaption("Paste"), 2);
    EXPECT_EQ(menu.getIndexByCaption("None"), -1);
    EXPECT_EQ(menu.getItem(QString("None")), nullptr);
    menu.remove(QString("None"));
    menu.remove(1);
    EXPECT_EQ(menu.customItems().size(), 4);
    menu.getItem(QString("Paste"))->trigger();
    EXPECT_EQ(chosen, 2);
    std::unique_ptr<QMenu> built(menu.buildMenu());
    // Hidden stays in customItems but is left out of the menu, and the separator Paste asked for
    // counts as an action.
    ASSERT_EQ(built->actions().size(), 4);                // Copy, separator, Paste, Last
    EXPECT_TRUE(built->actions().at(1)->isSeparator());
}

TEST(ContextMenuUtil, AnEntryMayRemoveItselfWhenChosen)
{
    QWidget target;
    ContextMenuUtil menu(&target, true);
    QAction *once = menu.add("Once", [&] { menu.remove(QString("Once")); });
    QPointer<QAction> guard(once);
    bool aliveWhenAnnounced = false;
    // The handler removes the entry while its own trigger is still running, so the deletion has to
    // be put off for the announced pointer to stay valid.
    QObject::connect(&menu, &ContextMenuUtil::itemSelected, [&](QAction *item) {
        aliveWhenAnnounced = !guard.isNull() && item == guard.data() && item->text() == "Once";
    });
    once->trigger();
    EXPECT_TRUE(aliveWhenAnnounced);
    EXPECT_TRUE(menu.customItems().isEmpty());
    // No event loop runs here, so the deferred deletion is carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(UIToolTip, WrapsAtItsMaximumWidth)
{
    UIToolTip tip;
    const QString longText = QString("word ").repeated(200);
    tip.setText(longText);
    EXPECT_EQ(tip.label()->width(), 500);                 // mw 0 means 500
    tip.setMw(-3);
    EXPECT_EQ(tip.label()->width(), 500);
    tip.setMw(200);
    EXPECT_EQ(tip.label()->width(), 200);                 // changing mw re-wraps
    EXPECT_GT(tip.label()->height(), tip.label()->fontMetrics().height() * 2);
    tip.setText("short");
    EXPECT_EQ(tip.label()->width(), tip.label()->fontMetrics().horizontalAdvance("short"));
    EXPECT_EQ(tip.sizeHint().width(), tip.label()->width() + 2);
    tip.setText(QString());
    tip.adjustSize();
    EXPECT_GE(tip.height(), 24);
    tip.setText("<b>x</b>");
    EXPECT_EQ(tip.label()->textFormat(), Qt::PlainText);
}

} // namespace
