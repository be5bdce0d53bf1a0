#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// What the room's whiteboards should be after a run's steps: the tabs in their order (the
// first, 0, always there), the tab the room shows, and each tab's page and strokes. The server
// numbers a new tab one past every number it gave before (a deleted tab's number never comes
// again), shows a new tab at once, and after a delete shows the last tab. A page opened or
// turned on a board clears its strokes on every client. All of it outlives a restart of the
// server and is handed to whoever enters later.
class RoomRunBoardModel
{
public:
    static constexpr int kMaxTabs = 3;

    struct Board
    {
        int tab = 0;
        QString page;       // "FILE/PAGE", empty for none
        int strokes = 0;
    };

    RoomRunBoardModel();

    const QList<Board> &boards() const { return m_boards; }
    int current() const { return m_current; }
    // The position of the shown tab among the tabs.
    int currentIndex() const;
    const Board &shown() const { return m_boards.at(currentIndex()); }

    void add();
    // Deletes the shown tab (never the first).
    void removeShown();
    void selectAt(int index);
    void stroke() { ++m_boards[currentIndex()].strokes; }
    void showPage(const QString &page);

    // What the server's boards (its room state's "boards") say against the model.
    QStringList differences(const QJsonObject &serverBoards) const;
    // The boards as the server's and the clients' "boards" answers give them.
    static QString text(const QJsonObject &boards);
    QString text() const;

private:
    QList<Board> m_boards;
    int m_current = 0;
    int m_next = 1;
};
