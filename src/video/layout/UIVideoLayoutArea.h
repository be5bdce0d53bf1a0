#pragma once

#include "platform/value/Value.h"

#include <QHash>
#include <QWidget>

// The stage video area of discussion mode. This first form keeps which user each cell shows,
// by the cell index the server assigned; the cells themselves come with the stage layouts.
// It registers itself as the model's `uiVideoLayoutArea`.
class UIVideoLayoutArea : public QWidget
{
    Q_OBJECT
public:
    explicit UIVideoLayoutArea(QWidget *parent = nullptr);

    // Cells of the room's layout: "4", "6" and "9" cells, one for any other layout.
    int cellCount() const;
    // Replaces the entry with the same `id` in the model's video list (or appends the user)
    // and shows it in the cell of its `videoIndex` when that cell exists.
    void addVideoUser(const platform::Value &user);
    // Takes the user out of the model's video list and out of its cell.
    void removeVideoUser(const QString &id);
    void removeAllVideoUser();
    bool checkExistVideoUser(const QString &id) const;
    int countVideoUsers() const { return int(m_cells.size()); }

private:
    void clearCellOf(const QString &id);

    QHash<int, QString> m_cells;
};
