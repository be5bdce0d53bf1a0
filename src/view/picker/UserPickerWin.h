#pragma once

#include "model/PickerView.h"

#include <QHash>
#include <QString>
#include <QWidget>

// What the stage picker and the wall picker share: one row per user with a tick and the polling
// time shown for the user. A time of "0" (a fixed video) always ticks its row. This first form
// keeps the rows the room logic touched; the list and its clicks come with the picker views.
class UserPickerWin : public QWidget, public PickerView
{
    Q_OBJECT
public:
    struct Row {
        bool selected = false;
        QString pollingTime;
    };

    // Sets the row of that user: its polling time, and its tick from `selected` unless the
    // time is "0".
    void changeSelectAndPollingTime(const QString &id, bool selected, const QString &pollingTime);
    // Sets every row's tick again from what the picker's area shows.
    void resetSelect();
    // The room's grid changed: the row takes the user's polling time, its tick only from "0".
    void showPollingTime(const QString &id, const QString &pollingTime) override
    {
        changeSelectAndPollingTime(id, false, pollingTime);
    }
    Row row(const QString &id) const { return m_rows.value(id); }

protected:
    using QWidget::QWidget;
    virtual bool isShownInArea(const QString &id) const = 0;

private:
    QHash<QString, Row> m_rows;
};
