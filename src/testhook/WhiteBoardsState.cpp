/*
 * Builds the whiteboard report by walking the workspace's stacked pages in index order and reading
 * the file record and drawn items from each page's board. Only "current" comes from the model; the
 * rest is read from the widgets, so the two can be compared. Each call reads afresh and changes
 * nothing.
 */
#include "testhook/WhiteBoardsState.h"

#include "model/QvliveModelLocator.h"
#include "view/whiteboard/UITabNavigator.h"
#include "vo/Room.h"
#include "whiteboard/StrokeItem.h"
#include "whiteboard/UIWhiteBoard.h"
#include "whiteboard/WhiteBoardUtil.h"

#include <QJsonArray>
#include <QStackedWidget>

namespace {

// The page record's file and page number, as the server keeps the same record.
QString pageKey(const platform::Value &record)
{
    if (!record.isObject())
        return QString();
    // Id "a" with currentCount 3 gives "a/3".
    return QStringLiteral("%1/%2").arg(record.get(QStringLiteral("id")).stringOr()).arg(record.get(QStringLiteral("currentCount")).toInt());
}

// Only StrokeItem elements count, not other graphics items; a null board gives 0.
int strokesOn(const UIWhiteBoard *board)
{
    int strokes = 0;
    if (board && board->whiteBoardUtil())
        for (const QGraphicsItem *item : board->whiteBoardUtil()->elements())
            strokes += dynamic_cast<const StrokeItem *>(item) != nullptr;
    return strokes;
}

} // namespace

QJsonObject whiteBoardsState(const QvliveModelLocator *model)
{
    const auto *workspace = qobject_cast<UITabNavigator *>(model->uiTabNavigator().data());
    if (!workspace)
        return {};
    QStackedWidget *pages = workspace->qvRichTabNavigator();
    QJsonArray tabs;
    for (int i = 0; i < pages->count(); ++i) {
        const QWidget *page = pages->widget(i);
        // A page without a board directly under it stays in the list, with an empty page and 0
        // strokes.
        const auto *board = page->findChild<UIWhiteBoard *>(QString(), Qt::FindDirectChildrenOnly);
        tabs.append(QJsonObject{{QStringLiteral("tab"), page->objectName()},
                                {QStringLiteral("page"), board ? pageKey(board->fileData()) : QString()},
                                {QStringLiteral("strokes"), strokesOn(board)}});
    }
    // -1 keeps "no current room" apart from tab 0.
    const double current = model->currentRoom() ? model->currentRoom()->wbCurrentTab() : -1;
    return {{QStringLiteral("tabs"), tabs},
            {QStringLiteral("shown"), pages->currentWidget() ? pages->currentWidget()->objectName() : QString()},
            {QStringLiteral("current"), QString::number(current)}};
}
