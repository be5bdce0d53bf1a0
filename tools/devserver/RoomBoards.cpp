/*
 * Keeps a room's whiteboard tabs in one ordered list and moves the shown tab as tabs are added,
 * deleted or selected. Methods that take a tab number look it up through `find`, so a page or
 * stroke arriving for a deleted tab changes nothing. The static helpers translate between tab
 * numbers and the names of shared objects and page slots, without asking whether such a tab
 * exists. Saving and restoring carry the tab counter along with the boards, which keeps deleted
 * numbers retired across a restart.
 */
#include "RoomBoards.h"

#include <QJsonArray>

#include <algorithm>

using platform::Value;

namespace devserver {

namespace {

QString tabName(double tab)
{
    return QString::number(qint64(tab));
}

} // namespace

// Tab 0 exists from the start, and `remove` refuses it, so the list is not empty when `constLast`
// is taken there.
RoomBoards::RoomBoards()
{
    m_boards.append(Board{});
}

Value RoomBoards::pageList() const
{
    Value list = Value::array();
    for (const Board &board : m_boards) {
        Value entry = Value::object();
        entry.set(QStringLiteral("wbID"), tabName(board.id));
        list.append(entry);
    }
    return list;
}

std::optional<double> RoomBoards::add()
{
    if (m_boards.size() >= kMaxTabs)
        return std::nullopt;
    // The counter only moves forward: with tabs 0, 1 and 2, deleting 2 and adding again gives 3,
    // not 2.
    const double tab = m_next++;
    m_boards.append(Board{tab, Value(), {}});
    m_current = tab;
    return tab;
}

std::optional<double> RoomBoards::remove(double tab)
{
    if (tab == 0 || !find(tab))
        return std::nullopt;
    m_boards.removeIf([tab](const Board &board) { return board.id == tab; });
    // The shown tab changes only if it was the one deleted: with 0, 1 and 2 open and 2 shown,
    // deleting 2 shows 1, while deleting 1 leaves 2 shown.
    if (!find(m_current))
        m_current = m_boards.constLast().id;
    return m_current;
}

bool RoomBoards::select(double tab)
{
    if (!find(tab))
        return false;
    m_current = tab;
    return true;
}

void RoomBoards::setPage(double tab, const Value &page, quint32 version)
{
    if (Board *board = find(tab)) {
        board->page = page;
        // A page opened clears every client's board; one taken away leaves the strokes.
        if (page.isObject())
            board->strokes.reset(version);
    }
}

bool RoomBoards::keepCall(double tab, quint32 version, const QString &handler, const QList<Value> &arguments)
{
    Board *board = find(tab);
    return board && board->strokes.take(version, handler, arguments);
}

QList<StrokeLog::Call> RoomBoards::callsSince(double tab, quint32 seen) const
{
    const Board *board = find(tab);
    return board ? board->strokes.since(seen) : QList<StrokeLog::Call>();
}

QString RoomBoards::objectName(double tab)
{
    return QStringLiteral("soWhiteBoard_") + tabName(tab);
}

QString RoomBoards::pageSlot(double tab)
{
    return QStringLiteral("shareFileData_") + tabName(tab);
}

std::optional<double> RoomBoards::tabOfPageSlot(const QString &object, const QString &slot)
{
    const auto tab = tabOfObject(object);
    if (!tab || slot != pageSlot(*tab))
        return std::nullopt;
    return tab;
}

// Naming the parsed number again and comparing accepts one spelling per tab: "soWhiteBoard_01"
// parses as 1, but tab 1 is named "soWhiteBoard_1", so it is refused.
std::optional<double> RoomBoards::tabOfObject(const QString &object)
{
    static const QString prefix = QStringLiteral("soWhiteBoard_");
    if (!object.startsWith(prefix))
        return std::nullopt;
    bool ok = false;
    const qint64 tab = object.mid(prefix.size()).toLongLong(&ok);
    if (!ok || tab < 0 || object != objectName(double(tab)))
        return std::nullopt;
    return double(tab);
}

// The pointer is into the list itself, so it must not be kept past an add, a removal or a restore.
RoomBoards::Board *RoomBoards::find(double tab)
{
    return const_cast<Board *>(std::as_const(*this).find(tab));
}

const RoomBoards::Board *RoomBoards::find(double tab) const
{
    for (const Board &board : m_boards)
        if (board.id == tab)
            return &board;
    return nullptr;
}

QJsonObject RoomBoards::testState() const
{
    QJsonArray tabs;
    for (const Board &board : m_boards) {
        // A page with id "doc7" and `currentCount` 3 is shown as "doc7/3".
        const QString page = board.page.isObject() ? QStringLiteral("%1/%2").arg(board.page.get(QStringLiteral("id")).stringOr())
                                                         .arg(board.page.get(QStringLiteral("currentCount")).toInt())
                                                   : QString();
        tabs.append(QJsonObject{{QStringLiteral("tab"), tabName(board.id)},
                                {QStringLiteral("page"), page},
                                {QStringLiteral("strokes"), board.strokes.strokes()}});
    }
    return {{QStringLiteral("tabs"), tabs}, {QStringLiteral("current"), tabName(m_current)}};
}

Value RoomBoards::saveState(bool strokes) const
{
    Value boards = Value::array();
    for (const Board &board : m_boards) {
        Value entry = Value::object();
        entry.set(QStringLiteral("id"), board.id);
        entry.set(QStringLiteral("page"), board.page);
        if (strokes)
            entry.set(QStringLiteral("strokes"), board.strokes.saveState());
        boards.append(entry);
    }
    Value state = Value::object();
    state.set(QStringLiteral("boards"), boards);
    state.set(QStringLiteral("current"), m_current);
    state.set(QStringLiteral("next"), m_next);
    return state;
}

void RoomBoards::restoreState(const Value &state)
{
    // Built aside first, so that a refused state leaves the present boards untouched.
    QList<Board> boards;
    for (const Value &entry : state.get(QStringLiteral("boards")).items()) {
        // An entry without a numeric id reads as -1 and is skipped by the check below.
        const double id = entry.get(QStringLiteral("id")).numberOr(-1);
        if (id >= 0 && boards.size() < kMaxTabs) {
            Board board{id, entry.get(QStringLiteral("page")), {}};
            board.strokes.restoreState(entry.get(QStringLiteral("strokes")));
            boards.append(board);
        }
    }
    if (boards.isEmpty() || boards.first().id != 0)
        return;
    m_boards = boards;
    m_next = state.get(QStringLiteral("next")).numberOr(1);
    // The counter must lie above every restored id, or `add` could repeat a number in use: ids 0
    // and 2 with no saved counter give 3, while a saved 5 stays 5.
    for (const Board &board : std::as_const(m_boards))
        m_next = std::max(m_next, board.id + 1);
    // A saved current tab that was not restored falls back to tab 0, which the check above has
    // made certain.
    if (!select(state.get(QStringLiteral("current")).numberOr(0)))
        m_current = 0;
}

} // namespace devserver
