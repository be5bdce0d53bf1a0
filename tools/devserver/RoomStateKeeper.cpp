/*
 * Decides what goes to the store after a change: a few journal records, or a whole snapshot when
 * no journal is open or it has grown too long. The public calls hand `write` a function that
 * compares the current parts with what was last written and collects the differences. `m_written`
 * remembers the parts by path and `m_boards` how far each board's strokes were recorded. Both
 * describe the snapshot plus its journal, so they must change together with the records, and a new
 * snapshot resets them.
 */
#include "RoomStateKeeper.h"

#include "DevDirectory.h"
#include "DevFileStore.h"
#include "RollcallBook.h"
#include "RoomApplication.h"
#include "RoomStateJournal.h"
#include "RoomStateStore.h"

#include <algorithm>

using platform::Value;

namespace devserver {

namespace {

Value pathOf(std::initializer_list<Value> steps)
{
    return Value::array(QList<Value>(steps));
}

// Works on a copy of the items, so one base path can serve for several longer ones.
Value within(const Value &path, std::initializer_list<Value> steps)
{
    QList<Value> items = path.items();
    items.append(QList<Value>(steps));
    return Value(items);
}

} // namespace

// Keeps references to the store, the directory, the roll calls and the files, so all four have to
// outlive the keeper.
RoomStateKeeper::RoomStateKeeper(RoomStateStore &store, DevDirectory &directory, RollcallBook &rollcalls, DevFileStore &files,
                                 std::function<Value()> snapshot, QObject *parent)
    : QObject(parent), m_store(store), m_directory(directory), m_rollcalls(rollcalls), m_files(files),
      m_snapshot(std::move(snapshot))
{
}

void RoomStateKeeper::roomChanged(const QString &roomId)
{
    write([&] {
        QList<Value> records;
        if (m_rooms) {
            const Value saved = m_rooms->saveState(roomId);
            for (const auto &[id, entry] : saved.get(QStringLiteral("rooms")).fields()) {
                // The first "rooms" is the section of the state, the second its map of rooms by
                // id.
                const Value room = pathOf({"rooms", "rooms", id});
                for (const auto &[field, value] : entry.fields()) {
                    // The history grows line by line, so it is not compared and rewritten whole
                    // like the other fields.
                    if (field == QLatin1String("history"))
                        historyRecords(within(room, {field}), value, records);
                    else
                        setIfChanged(within(room, {field}), value, records);
                }
            }
            for (const char *counter : {"nextClient", "nextMessage"})
                setIfChanged(pathOf({"rooms", counter}), saved.get(QString::fromLatin1(counter)), records);
        }
        // A room's events change its settings, the management rights given in it and its
        // boards, and run its roll calls.
        const Value entry = m_directory.saveRoomState(roomId);
        // For a room the directory returns no object for, neither settings nor boards are
        // recorded.
        if (entry.isObject()) {
            for (const char *part : {"settings", "manageLimits"})
                setIfChanged(pathOf({"directory", "rooms", roomId, part}), entry.get(QString::fromLatin1(part)), records);
            boardRecords(roomId, records);
        }
        setIfChanged(pathOf({"rollcalls"}), m_rollcalls.saveState(), records);
        return records;
    });
}

// Looks at the boards alone, so that a stroke does not cost a comparison of every other part of
// the room.
void RoomStateKeeper::drawingChanged(const QString &roomId)
{
    write([&] {
        QList<Value> records;
        boardRecords(roomId, records);
        return records;
    });
}

// Goes through all rooms, as the caller names none; a part that is still as written costs a
// comparison and no record.
void RoomStateKeeper::webChanged()
{
    write([&] {
        QList<Value> records;
        for (const DevRoom &room : m_directory.rooms()) {
            const Value entry = m_directory.saveRoomState(room.id);
            for (const char *part : {"settings", "manageLimits"})
                setIfChanged(pathOf({"directory", "rooms", room.id, part}), entry.get(QString::fromLatin1(part)), records);
        }
        setIfChanged(pathOf({"directory", "roomPasswordGiven"}), m_directory.savePasswordsGiven(), records);
        setIfChanged(pathOf({"files"}), m_files.saveState(), records);
        setIfChanged(pathOf({"rollcalls"}), m_rollcalls.saveState(), records);
        return records;
    });
}

void RoomStateKeeper::setIfChanged(const Value &path, const Value &value, QList<Value> &records)
{
    const QString key = path.debugString();
    // After a snapshot `m_written` is empty, so a part is recorded once more the next time it is
    // looked at, even if it is unchanged.
    if (const auto it = m_written.constFind(key); it != m_written.constEnd() && *it == value)
        return;
    records << RoomStateJournal::setRecord(path, value);
    m_written.insert(key, value);
}

void RoomStateKeeper::historyRecords(const Value &path, const Value &history, QList<Value> &records)
{
    // Lines come one at a time at the end: the journal gets the new ones. The list it builds
    // grows past the 100 a room hands out until the next snapshot; a restore takes the newest.
    const QString key = path.debugString();
    // For a history `m_written` holds only the `messageSID` of the last recorded line, or
    // undefined for an empty list; the same last line means nothing new.
    const QList<Value> &lines = history.items();
    const Value last = lines.isEmpty() ? Value() : lines.last().get(QStringLiteral("messageSID"));
    const auto written = m_written.constFind(key);
    if (written != m_written.constEnd() && *written == last)
        return;
    qsizetype from = -1;
    if (written != m_written.constEnd() && !written->isUndefined())
        for (qsizetype i = lines.size() - 1; i >= 0 && from < 0; --i)
            if (lines.at(i).get(QStringLiteral("messageSID")) == *written)
                from = i + 1;
    // Without a known line, or when that line has left the list, the whole list is set. This also
    // makes the array that later appends need.
    if (from < 0) {
        records << RoomStateJournal::setRecord(path, history);
    } else {
        for (qsizetype i = from; i < lines.size(); ++i)
            records << RoomStateJournal::appendRecord(path, lines.at(i));
    }
    m_written.insert(key, last);
}

void RoomStateKeeper::flush()
{
    // `m_journalAtSnapshot` is the journal's size right after the last snapshot, so an equal size
    // means that nothing was added since.
    if (m_store.journalOpen() && m_store.journalBytes() > m_journalAtSnapshot)
        writeSnapshot();
}

void RoomStateKeeper::write(const std::function<QList<Value>()> &records)
{
    if (!m_store.keeping())
        return;
    // The allowed length grows with the snapshot, so large states are not rewritten too often; the
    // minimum does the same for small ones, and half of `kMaxStateBytes` caps both.
    const qint64 limit = std::min(std::max(kMinJournalBytes, kSnapshotFactor * m_store.snapshotBytes()),
                                  RoomStateStore::kMaxStateBytes / 2);
    // `records` is not called on this path: the snapshot is taken from the current state and so
    // already contains the change.
    if (!m_store.journalOpen() || m_store.journalBytes() > limit) {
        writeSnapshot();
        return;
    }
    if (const QList<Value> changes = records(); !changes.isEmpty())
        m_store.append(changes);
}

void RoomStateKeeper::writeSnapshot()
{
    // On failure the marks stay as they are, since they still describe what was written before.
    if (!m_store.writeSnapshot(m_snapshot()))
        return;
    m_journalAtSnapshot = m_store.journalBytes();
    // The snapshot holds every part and every board as it is now; the parts are compared
    // afresh from their next change on.
    m_written.clear();
    m_boards.clear();
    for (const DevRoom &room : m_directory.rooms()) {
        QList<BoardMark> boards;
        // Unlike the parts, the boards get their marks at once: the next strokes are appended to
        // the lists inside this snapshot, so it has to be known how many calls those lists hold.
        for (const RoomBoards::Board &board : room.boards.boards())
            boards.append({board.id, board.page, board.strokes.restarts(), board.strokes.takenSinceRestart()});
        m_boards.insert(room.id, markOf(room.boards.saveState(false), boards));
    }
}

RoomStateKeeper::BoardsMark RoomStateKeeper::markOf(const Value &saved, const QList<BoardMark> &boards)
{
    return {boards, saved.get(QStringLiteral("current")).toNumber(), saved.get(QStringLiteral("next")).toNumber()};
}

void RoomStateKeeper::boardRecords(const QString &roomId, QList<Value> &records)
{
    const DevRoom *room = m_directory.room(roomId);
    if (!room)
        return;
    const Value base = pathOf({"directory", "rooms", roomId, "boards"});
    const Value saved = room->boards.saveState(false);
    const QList<RoomBoards::Board> &boards = room->boards.boards();
    const auto known = m_boards.constFind(roomId);
    // Records name a board by its position, so the ids have to agree in number and order;
    // otherwise a record would change another board.
    const bool sameTabs = known != m_boards.constEnd() && known->boards.size() == boards.size()
                          && std::equal(boards.cbegin(), boards.cend(), known->boards.cbegin(),
                                        [](const RoomBoards::Board &board, const BoardMark &mark) { return board.id == mark.id; });
    QList<BoardMark> marks;
    if (!sameTabs) {
        // Tabs added or deleted (or none written yet in this run): the boards whole.
        records << RoomStateJournal::setRecord(base, room->boards.saveState(true));
        for (const RoomBoards::Board &board : boards)
            marks.append({board.id, board.page, board.strokes.restarts(), board.strokes.takenSinceRestart()});
        m_boards.insert(roomId, markOf(saved, marks));
        return;
    }
    const BoardsMark &before = *known;
    for (const auto &[field, written] : {std::pair{"current", before.current}, std::pair{"next", before.next}})
        if (saved.get(QString::fromLatin1(field)).toNumber() != written)
            records << RoomStateJournal::setRecord(within(base, {field}), saved.get(QString::fromLatin1(field)));
    for (qsizetype i = 0; i < boards.size(); ++i) {
        const RoomBoards::Board &board = boards.at(i);
        const BoardMark &mark = before.boards.at(i);
        // The base already ends in "boards"; the second one is the array inside it, and `i` the
        // position there.
        const Value at = within(base, {"boards", double(i)});
        if (!(board.page == mark.page))
            records << RoomStateJournal::setRecord(within(at, {"page"}), board.page);
        const StrokeLog &log = board.strokes;
        const quint64 added = log.takenSinceRestart() - mark.taken;
        // With 40 calls marked, 43 taken now and 50 held, `added` is 3 and calls 47 to 49 are
        // appended. A count below the mark would wrap around in the unsigned subtraction, and more
        // added calls than the log holds cannot be read from its end; both write the strokes
        // whole.
        if (log.restarts() != mark.restarts || log.takenSinceRestart() < mark.taken || added > quint64(log.size())) {
            // Started again (a clear, a new page): what it holds now is small.
            records << RoomStateJournal::setRecord(within(at, {"strokes"}), log.saveState());
        } else if (added > 0) {
            const QList<StrokeLog::Call> &calls = log.calls();
            const Value list = within(at, {"strokes", "calls"});
            for (qsizetype c = log.size() - qsizetype(added); c < log.size(); ++c)
                records << RoomStateJournal::appendRecord(list, StrokeLog::callValue(calls.at(c)));
        }
        marks.append({board.id, board.page, log.restarts(), log.takenSinceRestart()});
    }
    // Comes last because `before` refers to the entry that this replaces.
    m_boards.insert(roomId, markOf(saved, marks));
}

} // namespace devserver
