/*
 * Hands out numbered cells and keeps one record per user id, with the cell written into the record
 * as videoIndex. place is the only way into the list: replace and poll first clear or thin it and
 * then call place for each user, so one rule decides each cell and no two records share one.
 */
#include "RoomVideoCells.h"

#include "platform/amf/ExternalizableClasses.h"

#include <QSet>

#include <cmath>

using platform::Value;

namespace devserver {

namespace {

int cellOf(const Value &user)
{
    const double index = user.get(QStringLiteral("videoIndex")).toNumber();
    // Converting NaN or infinity to int is undefined in C++. The 0 used instead is below the first
    // cell, so place reads it as no wish.
    return std::isfinite(index) ? int(index) : 0;
}

bool heldByHand(const Value &user)
{
    return user.get(QStringLiteral("pollingTime")).stringOr() == QLatin1String("0");
}

} // namespace

QString RoomVideoCells::idOf(const Value &user)
{
    const Value id = user.get(QStringLiteral("id"));
    // A numeric id 7 and the text "7" name the same user.
    return id.isString() ? id.toString() : id.isNumeric() ? QString::number(id.toNumber()) : QString();
}

Value RoomVideoCells::place(const Value &user, int cells)
{
    const QString id = idOf(user);
    if (!user.isObject() || id.isEmpty())
        return Value();
    QSet<int> taken;
    for (qsizetype i = 0; i < m_users.size(); ++i) {
        if (idOf(m_users[i]) != id) {
            taken.insert(cellOf(m_users[i]));
            continue;
        }
        // Already in a cell: he keeps it, with the record as sent now.
        Value again = user;
        // The cell he holds overrides whatever number the new record carries.
        again.set(QStringLiteral("videoIndex"), double(cellOf(m_users[i])));
        m_users[i] = again;
        return again;
    }
    // The cell the record asks for when it is free, else the first free one.
    QList<int> order{cellOf(user)};
    // With 4 cells, 1 and 2 taken and a wish for 2, the order is 2, 1, 2, 3, 4 and the user gets
    // 3.
    for (int cell = 1; cell <= cells; ++cell)
        order.append(cell);
    for (const int cell : order) {
        if (cell < 1 || cell > cells || taken.contains(cell))
            continue;
        Value placed = user;
        placed.set(QStringLiteral("videoIndex"), double(cell));
        m_users.append(placed);
        return placed;
    }
    return Value();
}

bool RoomVideoCells::remove(const QString &userID)
{
    return m_users.removeIf([&userID](const Value &user) { return idOf(user) == userID; }) > 0;
}

void RoomVideoCells::replace(const Value &users, int cells)
{
    m_users.clear();
    // Earlier records win: if the first two both ask for cell 1, the second gets 2.
    for (const Value &user : users.items())
        place(user, cells);
}

void RoomVideoCells::poll(const Value &chosen, int cells)
{
    // The client sends its choice as a list collection; a plain array does as well.
    const QList<Value> users = platform::amf::collectionItems(chosen);
    QSet<QString> picked;
    for (const Value &user : users)
        picked.insert(idOf(user));
    // The leavers go before anyone is placed, so that their cells are free for the newly picked.
    m_users.removeIf([&picked](const Value &user) { return !heldByHand(user) && !picked.contains(idOf(user)); });
    for (const Value &user : users)
        place(user, cells);
}

void RoomVideoCells::endPolling()
{
    m_users.removeIf([](const Value &user) { return !heldByHand(user); });
}

} // namespace devserver
