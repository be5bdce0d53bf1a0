#pragma once

#include <optional>

#include "platform/value/Value.h"
#include "whiteboard/UIWBValueMenu.h"

#include <QPointer>

class UIShareFileListItem;

// The action list of one file in the shared-file window: share (open the file for the whole
// room; shown to room managers), play (open it in the on-demand player; shown while the room is
// in on-demand mode, for a file the player plays) and rename (shown for the user's own file and
// to room managers). One menu for the client, held by the room model from its first opening;
// closing only hides it.
class UIShareFileMenu : public UIWBValueMenu
{
    Q_OBJECT
public:
    enum Entry { Share = 0, Play = 1, Rename = 2 };
    static constexpr int kWidth = 114;
    static constexpr int kEntryHeight = 30;

    // The menu the room model holds from now on.
    explicit UIShareFileMenu(QWidget *parent = nullptr);

    // Opens the menu 23 pixels to the right of the row's content box, level with it, holding the
    // row's file; made on the first opening. Opened by a click on the row at `pointer` (its
    // secondary click), it opens at the pointer instead, as a menu a click opens does. Null,
    // and no menu shows, when none of the entries applies to that file.
    static UIShareFileMenu *showBeside(UIShareFileListItem *row, std::optional<QPoint> pointer = std::nullopt);
    // The menu the room model holds, or null.
    static UIShareFileMenu *held();

    const platform::Value &item() const { return m_item; }
    void setItem(const platform::Value &item);

    QWidget *v3Box() const { return rows().at(Share).box; }
    QWidget *v4Box() const { return rows().at(Play).box; }
    QWidget *v5Box() const { return rows().at(Rename).box; }

    // The entries' clicks.
    void setV(double entry) override;
    void shareClicked();
    void itemPlay();
    void renameClicked();

protected:
    QWidget *heldInstance() const override;

private:
    // Each entry shown exactly while it applies to the user, the room and the file.
    void showEntries();
    bool hasEntries() const;

    platform::Value m_item;
    QPointer<UIShareFileListItem> m_row;
};
