#pragma once

#include "common/ElidedLabel.h"
#include "common/ResizeWindow.h"
#include "vo/VideoLayoutSpec.h"

#include <QList>

class Lang;
class QFrame;
class QLabel;
class QScrollArea;
class QvliveModelLocator;

// The drop-down list from which a room administrator picks a layout: the stage's layouts of 1,
// 4, 6 and 9 cells, or the video wall's ten. The row of the layout in use is drawn selected
// while the room is in the family's mode. A pick is a request to the server: the room's mode
// when it is in another one (the wall also empties itself and switches at once), else the new
// layout, refused with a message when fewer places than shown participants would remain.
// Clicks by anyone without management rights do nothing; the icons are grey for them.
//
// One class serves both families (the stage menu `UIVideoLayoutMenu`, the wall menu
// `UIVideosLayoutMenu`); each client has one of each, kept in the room model.
class UIVideoLayoutMenu : public ResizeWindow
{
    Q_OBJECT
public:
    explicit UIVideoLayoutMenu(VideoLayoutFamily family, QWidget *parent = nullptr);
    ~UIVideoLayoutMenu() override;

    // Opens the family's menu under `control`: made on first use as a pop-up of `owner` and
    // kept in the model, then 88 wide, left edges aligned, in front of the other pop-ups.
    static UIVideoLayoutMenu *showUnder(VideoLayoutFamily family, QWidget *control, QWidget *owner);
    // The family's menu the model keeps, or null.
    static UIVideoLayoutMenu *held(VideoLayoutFamily family);

    VideoLayoutFamily family() const { return m_family; }
    int menuHeight() const { return 40; }
    // Picks a layout ("1", "4", ...): hides the menu, then requests (see the class comment).
    void setLayout(const QString &layout);
    // Hides the model's menu of this family (width 0, invisible).
    void close();
    // A click on the row of `layout`, as a user makes it.
    void clickRow(const QString &layout);

    // Rows, for the tests and the pictures.
    int rowCount() const { return int(m_rows.size()); }
    QFrame *rowBox(int row) const { return m_rows.value(row).box; }
    QLabel *rowImage(int row) const { return m_rows.value(row).image; }
    ElidedLabel *rowLabel(int row) const { return m_rows.value(row).label; }
    bool isRowSelected(int row) const;
    QScrollArea *menuScroller() const { return m_menuScroller; }

private:
    struct Row {
        QString layout;
        QFrame *box = nullptr;
        QWidget *button = nullptr;
        QLabel *image = nullptr;
        ElidedLabel *label = nullptr;
    };
    void buildRows();
    void followModel();
    void refresh();
    bool inFamilyMode() const;
    QString roomLayoutValue() const;
    int shownUsers(bool *known) const;
    void requestMode(const QString &layout);

    VideoLayoutFamily m_family;
    QvliveModelLocator *m_model;
    Lang *m_lang;
    QScrollArea *m_menuScroller = nullptr;
    QList<Row> m_rows;
    QMetaObject::Connection m_roomConnection;
    QMetaObject::Connection m_userConnection;
};

// The video wall's layout menu is the same class (made with VideoLayoutFamily::Wall).
using UIVideosLayoutMenu = UIVideoLayoutMenu;
