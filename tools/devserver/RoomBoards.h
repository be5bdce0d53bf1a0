#pragma once

#include "StrokeLog.h"
#include "platform/value/Value.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace devserver {

// The whiteboards of one room, as the room record keeps them: the tabs in order (the first,
// "0", is always there and cannot be deleted), the tab the room shows, and the document page
// each tab shows. The server numbers new tabs and never gives a deleted tab's number again, so
// that no whiteboard comes back with another's strokes. Each board keeps its drawing
// (StrokeLog), for whoever opens it later.
class RoomBoards
{
public:
    static constexpr int kMaxTabs = 3;

    struct Board
    {
        double id = 0;
        platform::Value page;       // the page record the tab shows; undefined or null: none
        StrokeLog strokes;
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
    // The page a tab's whiteboard shows now, written at the object's `version`: a page opened
    // clears the board on every client, so its drawing starts again. A tab that is gone keeps
    // nothing.
    void setPage(double tab, const platform::Value &page, quint32 version);
    // A call relayed through a board's shared object at `version`; true when it is kept as
    // part of that board's drawing.
    bool keepCall(double tab, quint32 version, const QString &handler, const QList<platform::Value> &arguments);
    // The calls of a board's drawing a client that has seen its object up to `seen` lacks.
    QList<StrokeLog::Call> callsSince(double tab, quint32 seen) const;

    // The tabs, their pages (and their drawings, with `strokes`) and the next tab number as
    // the room state keeps them, and back (a state without the first tab leaves the boards as
    // they are).
    platform::Value saveState(bool strokes = true) const;
    void restoreState(const platform::Value &state);
    // For the test control: the tabs in order, each with the page it shows ("FILE/PAGE", empty
    // for none) and the strokes of its drawing, and the tab the room shows:
    // {"tabs":[{"tab":"0","page":"…","strokes":N}…],"current":"0"}.
    QJsonObject testState() const;

    // The shared object of a tab's whiteboard and its page slot, as the clients name them.
    static QString objectName(double tab);
    static QString pageSlot(double tab);
    // The tab whose page slot this is, in the object of that tab; nothing for any other slot.
    static std::optional<double> tabOfPageSlot(const QString &object, const QString &slot);
    // The tab whose whiteboard's shared object this is.
    static std::optional<double> tabOfObject(const QString &object);

private:
    Board *find(double tab);
    const Board *find(double tab) const;

    QList<Board> m_boards;
    double m_current = 0;
    double m_next = 1;
};

} // namespace devserver
