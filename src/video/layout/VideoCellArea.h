#pragma once

#include "platform/value/Value.h"

#include <QList>
#include <QString>
#include <QWidget>

class UIVideoListItem;

// What the stage area and the video-wall area share: the cells of the layout the room names,
// each showing one user of the model's `videoList` by the cell number (`videoIndex`) the server
// assigned. The two areas differ only in the room field that names their layout and in the
// layouts they offer; any other layout value shows one cell.
class VideoCellArea : public QWidget
{
    Q_OBJECT
public:
    // Cells of the layout the room names now.
    int cellCount() const;
    // The container of the shown layout's cells.
    QWidget *layoutBox() const { return m_layoutBox; }
    // Takes the shown layout out of the box; its cells go with it.
    void clearLayoutBox();

    // Replaces the entry with the same `id` in the model's video list (or appends the user) and
    // shows it in the cell of its `videoIndex` when that cell exists.
    void addUser(const platform::Value &user);
    // Takes the user out of the model's video list and out of its cell.
    void removeUser(const QString &id);
    // Empties every cell.
    void removeAllUsers();
    // Takes out every user whose polling time is not "0" (the videos polling rotates).
    void removeAllPollingVideos();
    bool checkExistUser(const QString &id) const;
    int countUsers() const;
    // Cells the videos polling may fill: empty ones and those whose user is not placed by hand
    // (polling time other than "0").
    int countPollingVideos() const;
    // The user a cell shows, or null.
    platform::Value getUser(const QString &id) const;
    // The cell of a 1-based cell number, or null.
    UIVideoListItem *getListItem(int cell) const;
    void changePollingTime(const QString &id, const QString &pollingTime);
    // Empties the area and shows the current layout filled from the model's video list.
    void changeLayout();
    // Plays the shown videos again.
    void replayVideos();

protected:
    VideoCellArea(QString layoutField, QList<int> layouts, QWidget *parent);
    // The picker of this area sets its ticks again from what the area shows.
    virtual void resetPickerTicks() {}

private:
    void buildCells();

    QString m_layoutField;
    QList<int> m_layouts;
    QWidget *m_layoutBox;
    QList<UIVideoListItem *> m_cells;
};
