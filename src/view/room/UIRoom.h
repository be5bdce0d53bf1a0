#pragma once

#include <QWidget>

// The room view. This first form meets the room's data: when it initialises its data it sets
// the model's `initRoomFlag` and sets itself up at once if the room's data is already there;
// the room-data handler sets it up when the data comes second, and again on every later room
// data. It registers itself as the model's `uiRoom`.
class UIRoom : public QWidget
{
    Q_OBJECT
public:
    explicit UIRoom(QWidget *parent = nullptr);

    void initRoomData();
    // Sets the room view up from the model; may run more than once.
    void reInit();
    int reInitCount() const { return m_reInitCount; }

signals:
    void reInitialised();

private:
    int m_reInitCount = 0;
};
