#pragma once

#include "platform/value/Value.h"

#include <QList>
#include <QString>

#include <optional>

namespace devserver {

// The whiteboards of one room, as the room record keeps them: the tabs in order (the first,
// "0", is always there and cannot be deleted), the tab the room shows, and the document page
// each tab shows. The server numbers new tabs and never gives a deleted tab's number again, so
// that no whiteboard comes back with another's strokes.
class RoomBoards
{
public:
    static constexpr int kMaxTabs = 3;

    struct Board
    {
        double id = 0;
        platform::Value page;       // the page record the tab shows; undefined or null: none
    };

    RoomBoards();

    const QList<Board> &boards() const { return m_boards; }
    double current() const { return m_current; }
    // The room's whiteboard list as the room data hands it out ("wbID" per tab, in order).
    platform::Value pageList() const;

    // A new tab, which becomes the shown one; its number, or nothing at the limit.
    std::optional<double> add();
    // Deletes a tab other than the first; the tab shown now (the last one when the deleted tab
    // was shown), or nothing when there is no such tab.
    std::optional<double> remove(double tab);
    // Shows a tab; false when there is no such tab.
    bool select(double tab);
    // The page a tab's whiteboard shows now; a tab that is gone keeps nothing.
    void setPage(double tab, const platform::Value &page);

    // The tabs, their pages and the next tab number as the room state keeps them, and back (a
    // state without the first tab leaves the boards as they are).
    platform::Value saveState() const;
    void restoreState(const platform::Value &state);

    // The shared object of a tab's whiteboard and its page slot, as the clients name them.
    static QString objectName(double tab);
    static QString pageSlot(double tab);
    // The tab whose page slot this is, in the object of that tab; nothing for any other slot.
    static std::optional<double> tabOfPageSlot(const QString &object, const QString &slot);

private:
    Board *find(double tab);

    QList<Board> m_boards;
    double m_current = 0;
    double m_next = 1;
};

} // namespace devserver
