/*
 * Works out the marks from a cell and writes them onto a user record. The factories start from a
 * User, a value record or a search by id; both forms of on() then overwrite the marks the record
 * carried, so applying none() clears old ones.
 */
#include "model/CellMarks.h"

#include "vo/FieldSource.h"
#include "vo/User.h"

namespace {

const QString kVideoFlag = QStringLiteral("videoFlag");
const QString kPollingTime = QStringLiteral("pollingTime");

} // namespace

CellMarks CellMarks::none()
{
    // Empty, not null: a null text goes out as a null field.
    return CellMarks(false, QStringLiteral(""));
}

CellMarks CellMarks::heldByHand()
{
    return CellMarks(true, QStringLiteral("0"));
}

CellMarks CellMarks::of(const User *cell)
{
    return cell ? CellMarks(true, cell->pollingTime()) : none();
}

CellMarks CellMarks::of(const platform::Value &cell)
{
    return cell.isObject() ? CellMarks(true, FieldSource::toText(cell.get(kPollingTime))) : none();
}

// The first cell with a matching id decides. An empty id matches nobody, so a cell whose id is
// empty is not taken for hers.
CellMarks CellMarks::among(const QList<platform::Value> &cells, const QString &userID)
{
    if (!userID.isEmpty())
        for (const platform::Value &cell : cells)
            if (FieldSource::toText(cell.get(QStringLiteral("id"))) == userID)
                return of(cell);
    return none();
}

platform::Value CellMarks::on(platform::Value entry) const
{
    // A value that is not an object has no fields to mark and comes back as it is.
    if (!entry.isObject())
        return entry;
    entry.set(kVideoFlag, m_held ? 1.0 : 0.0);
    entry.set(kPollingTime, m_pollingTime);
    return entry;
}

void CellMarks::on(User &user) const
{
    user.setVideoFlag(m_held ? 1 : 0);
    user.setPollingTime(m_pollingTime);
}
