/*
 * Keeps the whiteboard pages in step with the tab the room names. Each record first sets the
 * room's current tab, then adds, removes or shows a page, which is found by its object name. The
 * current document record is cleared before a page is shown, and restoreCurrentFile() fills it
 * again only when that page's board has one. After a deletion or a selection the workspace's tools
 * are set up last, when the shown page is settled.
 */
#include "command/handler/WhiteBoardTabHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "event/WhiteBoardTabHandlerEvent.h"
#include "model/QvliveModelLocator.h"
#include "view/whiteboard/UITabNavigator.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "whiteboard/UIWhiteBoard.h"

#include <QStackedWidget>

namespace {

// The page named after a tab number, or null.
QWidget *pageOf(const QStackedWidget *tabs, double tab)
{
    // The number becomes text through the same conversion that names a new tab in addWhiteBoard(),
    // so the two must stay alike or no page is found.
    const QString name = FieldSource::toText(platform::Value(tab));
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->objectName() == name)
            return tabs->widget(i);
    return nullptr;
}

} // namespace

void WhiteBoardTabHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const auto room = m_model->currentRoom();
    if (!room)
        return;
    const double currentTab = number(data, QStringLiteral("wbCurrentTab"));
    const double totalTab = number(data, QStringLiteral("wbTotalTab"));
    // Done for every event type and before the workspace is looked up, so the room follows even
    // when there are no views.
    room->setWbCurrentTab(currentTab);
    auto *workspace = HandlerViews::workspace();
    // Stays null without a workspace; adding and deleting return early in that case, while
    // selecting tests for it.
    QStackedWidget *tabs = workspace ? workspace->qvRichTabNavigator() : nullptr;
    const QString type = event->type();

    if (type == WhiteBoardTabHandlerEvent::ADD_TAB_HANDEREVENT) {
        if (!workspace)
            return;
        // A tab that is there already is not added again, and nothing else changes.
        if (!workspace->addWhiteBoard(FieldSource::toText(platform::Value(totalTab))))
            return;
        m_model->setCurrentSOFile(platform::Value::null());
        // If no page has the room's tab number, the page shown so far stays.
        if (QWidget *page = pageOf(tabs, room->wbCurrentTab()))
            tabs->setCurrentWidget(page);
    } else if (type == WhiteBoardTabHandlerEvent::DELETE_TAB_HANDEREVENT) {
        if (!workspace)
            return;
        if (QWidget *removed = pageOf(tabs, number(data, QStringLiteral("wbDeleteTab")))) {
            // removeWidget() takes the page out of the stack without deleting it, so the lookups
            // below cannot find it. deleteLater() then waits for the event loop, so code still
            // running in the page is not cut off.
            tabs->removeWidget(removed);
            removed->deleteLater();
        }
        m_model->setCurrentSOFile(platform::Value::null());
        // The tab the room names now is shown; only when it names none does the last tab take
        // its place, and the room names that one.
        QWidget *shown = pageOf(tabs, room->wbCurrentTab());
        // With pages 1, 2 and 3, deleting 3 while the room still names 3 finds no page; the last
        // one left, 2, is shown and the room then names 2.
        if (!shown && tabs->count() > 0) {
            shown = tabs->widget(tabs->count() - 1);
            room->setWbCurrentTab(platform::Value(shown->objectName()).toNumber());
        }
        if (shown) {
            tabs->setCurrentWidget(shown);
            restoreCurrentFile(room->wbCurrentTab());
        }
        workspace->wbInitTool();
    } else if (type == WhiteBoardTabHandlerEvent::SELECT_TAB_HANDEREVENT) {
        // Cleared even when the page is not found, so the previous tab's document does not stay
        // current.
        m_model->setCurrentSOFile(platform::Value::null());
        if (QWidget *page = tabs ? pageOf(tabs, currentTab) : nullptr) {
            tabs->setCurrentWidget(page);
            restoreCurrentFile(currentTab);
        }
        if (workspace)
            workspace->wbInitTool();
    }
}

void WhiteBoardTabHandlerCommand::restoreCurrentFile(double tab) const
{
    const UIWhiteBoard *board = HandlerViews::tabWhiteBoard(tab);
    m_model->printLog(QStringLiteral("uiWhiteBoard:") + (board ? board->wbID() : QStringLiteral("null")));
    if (!board)
        return;
    m_model->printLog(QStringLiteral("uiWhiteBoard.fileData:") + board->fileData().debugString());
    // Nothing is set for a board without a document: callers have cleared the record beforehand,
    // and it stays null.
    if (!board->fileData().isNullish())
        m_model->setCurrentSOFile(board->fileData());
}
