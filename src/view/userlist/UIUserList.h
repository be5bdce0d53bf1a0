#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class UIUserListItem;

// The drop-down list of the room's participants over the right half of the chat. Closed (the
// model's `userListFlag` false) it shows only a small show arrow and lets the chat under it be
// used; open it shows a white box with one row per entry of the model's user list, in the
// list's own order, and a hide arrow over its bottom-left corner. Only the arrows change the
// flag. It registers itself as the model's `uiUserList`.
class UIUserList : public QWidget
{
    Q_OBJECT
public:
    // The height of the arrow boxes, and the list's width (half the panel's default width): the
    // chat keeps its lines clear of both.
    static constexpr int kArrowHeight = 17;
    static int listWidth();

    explicit UIUserList(QWidget *parent = nullptr);

    double userListHeight() const { return m_userListHeight; }
    void setUserListHeight(double height);
    void showUserList(bool open);
    // An upward swipe (-1) closes the list.
    void onSwipe(int offsetY);

    QWidget *upperArrowBox() const { return m_upperBox; }
    QWidget *lowerArrowBox() const { return m_lowerBox; }
    QLabel *listDown() const { return m_listDown; }
    QLabel *listUp() const { return m_listUp; }
    QWidget *userListBox() const { return m_userListBox; }
    QScrollArea *userList() const { return m_scroller; }
    int rowCount() const { return int(m_rows.size()); }
    UIUserListItem *row(int index) const { return m_rows.value(index); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindModel();
    void rebuildRows();
    void insertRows(int index, int count);
    void removeRows(int index, int count);
    void moveRow(int from, int to);
    void refreshLook();
    void refreshTexts();
    void layoutChildren();

    double m_userListHeight = 0;
    QWidget *m_upperBox;
    QLabel *m_listDown;
    QWidget *m_userListBox;
    QWidget *m_edgeLine;
    QScrollArea *m_scroller;
    QWidget *m_rowsBox;
    QVBoxLayout *m_rowsLayout;
    QWidget *m_lowerBox;
    QLabel *m_listUp;
    QList<UIUserListItem *> m_rows;
    QObject *m_listWatch = nullptr;
};
