#pragma once

#include "common/ResizeWindow.h"
#include "platform/value/Value.h"

class QFrame;
class QLabel;
class UIShareFileListItem;

// The action list of one file in the shared-file window: share (open the file for the whole
// room; shown to room managers) and play (shown while the room is in on-demand mode). One menu
// for the client, held by the room model from its first opening; closing only hides it.
class UIShareFileMenu : public ResizeWindow
{
    Q_OBJECT
public:
    static constexpr int kWidth = 114;
    static constexpr int kEntryHeight = 30;

    // The menu the room model holds from now on.
    explicit UIShareFileMenu(QWidget *parent = nullptr);

    // Opens the menu 23 pixels to the right of the row's content box, level with it, holding the
    // row's file; made on the first opening.
    static UIShareFileMenu *showBeside(UIShareFileListItem *row);
    // The menu the room model holds, or null.
    static UIShareFileMenu *held();

    const platform::Value &item() const { return m_item; }
    void setItem(const platform::Value &item) { m_item = item; }

    QFrame *v3Box() const { return m_v3Box; }
    QFrame *v4Box() const { return m_v4Box; }
    QLabel *v3Label() const { return m_v3Label; }
    QLabel *v4Label() const { return m_v4Label; }

    // The entries' clicks.
    void shareClicked();
    void itemPlay();
    void close();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFrame *addEntry(const char *name, QLabel *&label);
    void highlight(QFrame *box, QLabel *label, bool on);

    platform::Value m_item;
    QWidget *m_column = nullptr;
    QFrame *m_v3Box = nullptr;
    QFrame *m_v4Box = nullptr;
    QLabel *m_v3Label = nullptr;
    QLabel *m_v4Label = nullptr;
};
