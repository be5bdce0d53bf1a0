/*
 * Shows the users of the model's video list in numbered cells, one widget per cell. The list
 * outlives the cells: adding or removing one user touches both, emptying the cells leaves the list
 * alone, and a layout change discards the cell widgets and fills new ones from the list. A cell's
 * position in m_cells is its number minus one, which lookups and placements rely on.
 */
#include "video/layout/VideoCellArea.h"

#include "model/QvliveModelLocator.h"
#include "video/UIVideoListItem.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"

#include <cmath>

namespace {

QString idOf(const platform::Value &user)
{
    return FieldSource::toText(user.get(QStringLiteral("id")));
}

} // namespace

VideoCellArea::VideoCellArea(QString layoutField, QList<int> layouts, QWidget *parent)
    : QWidget(parent), m_layoutField(std::move(layoutField)), m_layouts(std::move(layouts)), m_layoutBox(new QWidget(this))
{
    buildCells();
}

int VideoCellArea::cellCount() const
{
    const auto room = QvliveModelLocator::getInstance()->currentRoom();
    const QString layout = room ? room->propertyValue(m_layoutField).toString() : QString();
    bool ok = false;
    const int cells = layout.toInt(&ok);
    // The text must be exactly the plain number: "04" converts to 4 but differs from "4", so it
    // falls back to one cell, as does a number outside m_layouts.
    return ok && m_layouts.contains(cells) && layout == QString::number(cells) ? cells : 1;
}

void VideoCellArea::buildCells()
{
    // The old widgets are deleted at once, so a pointer from getListItem must not be kept across a
    // layout change.
    qDeleteAll(m_cells);
    m_cells.clear();
    for (int cell = 1, n = cellCount(); cell <= n; ++cell)
        m_cells.append(new UIVideoListItem(cell, m_layoutBox));
}

void VideoCellArea::clearLayoutBox()
{
    qDeleteAll(m_cells);
    m_cells.clear();
}

void VideoCellArea::addUser(const platform::Value &user)
{
    const QString id = idOf(user);
    const auto list = QvliveModelLocator::getInstance()->videoList();
    const int listed = list->indexWhere([&id](const platform::Value &v) { return idOf(v) == id; });
    if (listed >= 0)
        list->replace(listed, user);
    else
        list->append(user);

    const double index = user.get(QStringLiteral("videoIndex")).toNumber();
    // A NaN index would slip past both range comparisons, hence the finite test. A user turned
    // away here stays in the list without being placed.
    if (!std::isfinite(index) || index <= 0 || index > m_cells.size())
        return;
    // Clears the user's earlier cell before placing: someone moving from cell 2 to cell 5 would
    // otherwise appear in both.
    for (UIVideoListItem *cell : m_cells)
        if (cell->userId() == id)
            cell->clearUser();
    m_cells[int(index) - 1]->setUser(user);
}

void VideoCellArea::removeUser(const QString &id)
{
    const auto list = QvliveModelLocator::getInstance()->videoList();
    const int listed = list->indexWhere([&id](const platform::Value &v) { return idOf(v) == id; });
    if (listed >= 0)
        list->removeAt(listed);
    for (UIVideoListItem *cell : m_cells)
        if (!cell->isEmpty() && cell->userId() == id)
            cell->clearUser();
}

void VideoCellArea::removeAllUsers()
{
    for (UIVideoListItem *cell : m_cells)
        cell->clearUser();
}

void VideoCellArea::removeAllPollingVideos()
{
    for (UIVideoListItem *cell : m_cells)
        if (!cell->isEmpty() && cell->pollingTime() != QLatin1String("0"))
            removeUser(cell->userId());
}

bool VideoCellArea::checkExistUser(const QString &id) const
{
    return !getUser(id).isNull();
}

int VideoCellArea::countUsers() const
{
    int count = 0;
    for (const UIVideoListItem *cell : m_cells)
        count += cell->isEmpty() ? 0 : 1;
    return count;
}

int VideoCellArea::countPollingVideos() const
{
    int count = 0;
    // With four cells, one empty, one at "0" and two at other times, the result is 3.
    for (const UIVideoListItem *cell : m_cells)
        count += cell->isEmpty() || cell->pollingTime() != QLatin1String("0") ? 1 : 0;
    return count;
}

platform::Value VideoCellArea::getUser(const QString &id) const
{
    for (const UIVideoListItem *cell : m_cells)
        if (!cell->isEmpty() && cell->userId() == id)
            return cell->user();
    return platform::Value::null();
}

UIVideoListItem *VideoCellArea::getListItem(int cell) const
{
    return cell >= 1 && cell <= m_cells.size() ? m_cells[cell - 1] : nullptr;
}

void VideoCellArea::changePollingTime(const QString &id, const QString &pollingTime)
{
    for (UIVideoListItem *cell : m_cells)
        if (!cell->isEmpty() && cell->userId() == id)
            cell->setPollingTime(pollingTime);
}

void VideoCellArea::changeLayout()
{
    buildCells();
    const auto list = QvliveModelLocator::getInstance()->videoList();
    for (const platform::Value &user : list->items()) {
        const double index = user.get(QStringLiteral("videoIndex")).toNumber();
        // An index beyond the new layout, such as 6 after a change to four cells, is passed over
        // but stays listed, so a larger layout can place it again.
        if (std::isfinite(index) && index > 0 && index <= m_cells.size())
            m_cells[int(index) - 1]->setUser(user);
    }
    resetPickerTicks();
}

void VideoCellArea::replayVideos()
{
    for (UIVideoListItem *cell : m_cells)
        if (!cell->isEmpty())
            cell->replayVideo();
}
