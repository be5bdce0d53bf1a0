#pragma once

#include "common/ResizeWindow.h"

#include <QList>
#include <QPointer>

#include <functional>

class QLabel;
class Room;
class QScrollArea;
class QVBoxLayout;

// The frame of the whiteboard's drop-down value menus (zoom, line thickness, opacity, colour,
// page): a window without title bar or close button holding one bordered list at most 200
// pixels high that scrolls, with rows `menuHeight` high. The row whose value is the menu's
// model value is drawn in the highlight colours; a click on a row calls `setV` with its value,
// and `setV` hides the menu; a press outside the menu hides it too. One instance of each menu
// lives in the room model from its first opening on, placed under the box that opened it.
// Action menus use the same rows: rows that light up under the pointer, and rows shown only
// while they apply (a hidden row takes no room).
class UIWBValueMenu : public ResizeWindow
{
    Q_OBJECT
public:
    static constexpr int kListMaxHeight = 200;

    struct Row
    {
        QWidget *box = nullptr;
        QLabel *label = nullptr;        // none on a colour row
        double value = 0;
        bool shown = true;
    };

    int menuHeight() const { return m_menuHeight; }
    QScrollArea *menuScroller() const { return m_menuScroller; }
    const QList<Row> &rows() const { return m_rows; }
    // The rows drawn as the current one.
    QList<int> markedRows() const;

    // The click action of a row.
    virtual void setV(double value) = 0;
    // Hides the instance the room model holds for this kind of menu.
    void close();

    // Opening: the menu hangs from `box` (covering its bottom pixel row), or stands on it where
    // only there it lies whole in the room and on the screen, or, where neither, is shortened to
    // the larger room beside its box; as wide as the box, shown in front of the pop-up layer.
    static void placeUnder(QWidget *menu, QWidget *box);

protected:
    // `closeOnPressOutside`: a press outside the menu hides it.
    explicit UIWBValueMenu(QWidget *parent = nullptr, bool closeOnPressOutside = true);

    // The room model's reference to this kind of menu.
    virtual QWidget *heldInstance() const = 0;

    void addTextRow(double value, const QString &text);
    void addColourRow(double value, quint32 colour);
    void clearRows();
    void setRowText(int index, const QString &text);
    // Shows or hides a row; the menu's height follows the rows shown.
    void setRowShown(int index, bool shown);
    // The height of the rows made from now on.
    void setMenuHeight(int height) { m_menuHeight = height; }
    // Rows drawn in the highlight colours while the pointer is over them.
    void setRowsFollowPointer(bool follow) { m_followPointer = follow; }
    // Marks the rows whose value equals `current` (none for a value no row has).
    void markRows(double current);
    // A zoom choice: `apply` writes it into the room; while the room synchronises operations it
    // also goes to the others as `code` with the room's value in `field` as the shortest text
    // that reads back as the same number ("0.25", "1", "-1"); then the menu hides.
    void chooseZoom(const std::function<double(Room &)> &apply, const QString &code, const QString &field);
    QVBoxLayout *rowColumn() const { return m_column; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *newRowBox();
    void fitHeight();
    void highlight(const Row &row, bool on);

    int m_menuHeight = 40;
    bool m_followPointer = false;
    QScrollArea *m_menuScroller;
    QWidget *m_columnWidget;
    QVBoxLayout *m_column;
    QList<Row> m_rows;
};
