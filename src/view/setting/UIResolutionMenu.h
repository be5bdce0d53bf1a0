#pragma once

#include "common/ResizeWindow.h"

#include <QList>

class QFrame;
class QLabel;
class QScrollArea;

// The drop-down list of capture sizes under the media settings window's size box: eight fixed
// rows, the row as wide as the model's capture width marked (blue, white text), and a click on
// a row hands its index to the settings window and hides the list. One instance for the run,
// kept as the model's `uiResolutionMenu`, hidden by a press outside it.
class UIResolutionMenu : public ResizeWindow
{
    Q_OBJECT
public:
    explicit UIResolutionMenu(QWidget *parent = nullptr);

    // Opens the one menu under `box` (made on first use over `owner`): its top edge on the box's
    // bottom row of pixels, as wide as the box.
    static UIResolutionMenu *showUnder(QWidget *box, QWidget *owner);

    int menuHeight() const { return 40; }
    // Row `index` chosen: applied by the settings window when there is one; the menu hides.
    void setV(int index);
    void close();

    int rowCount() const { return int(m_rows.size()); }
    QFrame *rowBox(int row) const { return m_rows.value(row).box; }
    QLabel *rowLabel(int row) const { return m_rows.value(row).label; }
    bool isRowMarked(int row) const;
    QScrollArea *msgScroller() const { return m_msgScroller; }

private:
    struct Row {
        QFrame *box = nullptr;
        QLabel *label = nullptr;
    };
    void mark();

    QScrollArea *m_msgScroller = nullptr;
    QList<Row> m_rows;
};
