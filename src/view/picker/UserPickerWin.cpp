#include "view/picker/UserPickerWin.h"

void UserPickerWin::changeSelectAndPollingTime(const QString &id, bool selected, const QString &pollingTime)
{
    Row &row = m_rows[id];
    row.pollingTime = pollingTime;
    row.selected = pollingTime == QLatin1String("0") ? true : selected;
}

void UserPickerWin::resetSelect()
{
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it)
        it->selected = isShownInArea(it.key());
}
