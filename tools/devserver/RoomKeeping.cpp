/*
 * Turns a room's kept state into one record and fills a room from such a record. Both directions
 * use the same keys, so a key changed in one must change in the other. `save` copies most fields
 * as they stand, while `restore` checks or trims several of them, since the record may be
 * incomplete or too large. `restore` adds paused accounts and object names to what the room
 * already holds, which is why it needs a room still in its initial state.
 */
#include "RoomKeeping.h"

#include "RoomState.h"
#include "StateValues.h"

#include <algorithm>

using platform::Value;

namespace devserver {

Value RoomKeeping::save(const RoomState &room)
{
    using state::namesValue;
    Value entry = Value::object();
    entry.set(QStringLiteral("lock"), room.lock);
    entry.set(QStringLiteral("dissolved"), room.dissolved);
    entry.set(QStringLiteral("lockedIn"), namesValue(room.lockedIn));
    entry.set(QStringLiteral("edited"), room.edited);
    entry.set(QStringLiteral("history"), Value(room.history));
    entry.set(QStringLiteral("cells"), room.cells.list());
    entry.set(QStringLiteral("mic"), room.mic.saveState());
    entry.set(QStringLiteral("vote"), room.vote.saveState());
    entry.set(QStringLiteral("shareScreenUser"), room.shareScreenUser);
    entry.set(QStringLiteral("serverHandwrite"), room.serverHandwrite);
    entry.set(QStringLiteral("micHandwrite"), room.micHandwrite);
    entry.set(QStringLiteral("currentShareFile"), room.currentShareFile);
    Value paused = Value::object();
    for (auto ban = room.pausedByBan.cbegin(); ban != room.pausedByBan.cend(); ++ban)
        paused.set(ban.key(), namesValue(ban.value()));
    entry.set(QStringLiteral("pausedByBan"), paused);
    entry.set(QStringLiteral("chatBanned"), namesValue(room.chatBanned));
    // An object without slots is still written, as an empty record, so that its name returns to
    // `objectNames` on restore.
    Value objects = Value::object();
    for (const QString &name : room.objectNames) {
        Value kept = Value::object();
        // Held by name: for an object the host does not hold (one kept empty), the contents are
        // made anew and would end before the loop over them.
        const Value contents = room.sharedObjects.slotValues(name);
        for (const auto &[slot, value] : contents.fields()) {
            if (kept.fields().size() >= kMaxSlots)
                break;
            kept.set(slot, value);
        }
        objects.set(name, kept);
    }
    entry.set(QStringLiteral("sharedObjects"), objects);
    return entry;
}

void RoomKeeping::restore(RoomState &room, const Value &entry)
{
    // Anything but the number 1 leaves the room unlocked: a saved 2 or a missing field gives 0.
    room.lock = entry.get(QStringLiteral("lock")).toNumber() == 1 ? 1 : 0;
    // The type is checked first, so a missing field or a number does not dissolve the room.
    room.dissolved = entry.get(QStringLiteral("dissolved")).isBool() && entry.get(QStringLiteral("dissolved")).toBool();
    room.lockedIn = state::nameSetOf(entry.get(QStringLiteral("lockedIn")));
    // Without a proper record the room keeps the `edited` it already has.
    if (entry.get(QStringLiteral("edited")).isObject())
        room.edited = entry.get(QStringLiteral("edited"));
    const QList<Value> history = entry.get(QStringLiteral("history")).items();
    // Drops the oldest lines: of 130 saved, the first 30 are skipped; with 40, the difference is
    // negative and is raised to 0, so all stay.
    room.history = history.mid(std::max<qsizetype>(0, history.size() - kMaxHistory));
    // Every cell as it was: the count only bounds the cell numbers the records carry, and
    // no layout has as many.
    room.cells.replace(entry.get(QStringLiteral("cells")), 100);
    room.mic.restoreState(entry.get(QStringLiteral("mic")));
    room.vote.restoreState(entry.get(QStringLiteral("vote")));
    room.shareScreenUser = entry.get(QStringLiteral("shareScreenUser"));
    room.serverHandwrite = entry.get(QStringLiteral("serverHandwrite"));
    room.micHandwrite = entry.get(QStringLiteral("micHandwrite"));
    room.currentShareFile = entry.get(QStringLiteral("currentShareFile"));
    // Each flag's account set is put in whole, replacing one already there under the same flag.
    for (const auto &[flag, accounts] : entry.get(QStringLiteral("pausedByBan")).fields())
        room.pausedByBan.insert(flag, state::nameSetOf(accounts));
    room.chatBanned = state::nameSetOf(entry.get(QStringLiteral("chatBanned")));
    for (const auto &[name, contents] : entry.get(QStringLiteral("sharedObjects")).fields()) {
        // The limit is checked before the name is added, so a seventeenth object is left out
        // together with its slots.
        if (room.objectNames.size() >= kMaxObjects)
            break;
        room.objectNames.insert(name);
        int kept = 0;
        // Slots past the first `kMaxSlots` are passed over, and the next object starts its own
        // count at 0.
        for (const auto &[slotName, value] : contents.fields())
            if (kept++ < kMaxSlots)
                room.sharedObjects.setSlot(name, slotName, value);
    }
}

} // namespace devserver
