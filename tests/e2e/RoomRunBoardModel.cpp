/*
 * Keeps the expected whiteboards of a room in memory and compares them with the server's JSON.
 * Steps change the tab list and the number of the shown tab; differences() then turns both sides
 * into one line of text through the same static text(), so a wrong tab, place, page, stroke count
 * or current tab shows up as unequal strings. The list starts with tab 0 and never empties, which
 * the lookups by position rely on.
 */
#include "RoomRunBoardModel.h"

#include <QJsonArray>

RoomRunBoardModel::RoomRunBoardModel() : m_boards{Board{}}
{
}

// Tab numbers and positions part after a delete: with tabs 0 and 2 left, current 2 sits at
// position 1.
int RoomRunBoardModel::currentIndex() const
{
    for (int i = 0; i < m_boards.size(); ++i)
        if (m_boards.at(i).tab == m_current)
            return i;
    return 0;
}

void RoomRunBoardModel::add()
{
    m_boards.append(Board{m_next, QString(), 0});
    m_current = m_next++;
}

void RoomRunBoardModel::removeShown()
{
    const int index = currentIndex();
    if (index > 0)
        m_boards.removeAt(index);
    // Tabs 0, 1, 2 with 1 shown become 0, 2 with 2 shown.
    m_current = m_boards.last().tab;
}

void RoomRunBoardModel::selectAt(int index)
{
    m_current = m_boards.at(index).tab;
}

void RoomRunBoardModel::showPage(const QString &page)
{
    Board &board = m_boards[currentIndex()];
    board.page = page;
    board.strokes = 0;
}

QString RoomRunBoardModel::text(const QJsonObject &boards)
{
    // "0:7/2:3 [1]:-:0 (shown 1)": tab, page (- for none) and strokes; the shown tab in brackets.
    const QString current = boards.value(QStringLiteral("current")).toString();
    QStringList tabs;
    for (const QJsonValue &value : boards.value(QStringLiteral("tabs")).toArray()) {
        const QJsonObject tab = value.toObject();
        const QString name = tab.value(QStringLiteral("tab")).toString();
        const QString page = tab.value(QStringLiteral("page")).toString();
        tabs << QStringLiteral("%1:%2:%3")
                    .arg(name == current ? QLatin1Char('[') + name + QLatin1Char(']') : name, page.isEmpty() ? QStringLiteral("-") : page)
                    .arg(tab.value(QStringLiteral("strokes")).toInt());
    }
    const QString shown = boards.value(QStringLiteral("shown")).toString();
    // The suffix appears only for input that has a "shown" key; the model's own text() passes
    // none, so its string ends after the last tab.
    return tabs.join(QLatin1Char(' ')) + (boards.contains(QStringLiteral("shown")) ? QStringLiteral(" (shown %1)").arg(shown) : QString());
}

QString RoomRunBoardModel::text() const
{
    QJsonArray tabs;
    for (const Board &board : m_boards)
        tabs.append(QJsonObject{{QStringLiteral("tab"), QString::number(board.tab)},
                                {QStringLiteral("page"), board.page},
                                {QStringLiteral("strokes"), board.strokes}});
    return text(QJsonObject{{QStringLiteral("tabs"), tabs}, {QStringLiteral("current"), QString::number(m_current)}});
}

QStringList RoomRunBoardModel::differences(const QJsonObject &serverBoards) const
{
    const QString found = text(serverBoards);
    const QString expected = text();
    if (found == expected)
        return {};
    return {QStringLiteral("server whiteboards: %1, expected %2").arg(found, expected)};
}
