#pragma once

#include "common/SingleWindow.h"
#include "model/PickerView.h"

#include <QHash>
#include <QString>
#include <QWidget>

// The polling set-up window: one window, opened and closed through the class-level operations.
// This first form keeps, per user row, the polling time and the chat ban it shows; the rows'
// controls and the start and end requests come with the polling views.
class UIPollingWin : public QWidget, public SingleWindow<UIPollingWin>, public PickerView
{
    Q_OBJECT
public:
    struct Row {
        QString pollingTime;
        double limitMessageFlag = 0;
    };

    static UIPollingWin *show(QWidget *parent = nullptr) { return open(parent); }
    using SingleWindow<UIPollingWin>::close;
    using SingleWindow<UIPollingWin>::win;

    void changePollingTime(const QString &id, const QString &pollingTime) { m_rows[id].pollingTime = pollingTime; }
    void showPollingTime(const QString &id, const QString &pollingTime) override { changePollingTime(id, pollingTime); }
    void changeLimitMessageFlag(const QString &userID, double limit) { m_rows[userID].limitMessageFlag = limit; }
    void changeAllLimitMessageFlag(double limit)
    {
        for (Row &row : m_rows)
            row.limitMessageFlag = limit;
    }
    Row row(const QString &id) const { return m_rows.value(id); }

private:
    friend class SingleWindow<UIPollingWin>;
    // Registers itself as the model's `uiPollingWin`.
    explicit UIPollingWin(QWidget *parent);
    QHash<QString, Row> m_rows;
};
