#include "video/layout/UIVideoLayoutArea.h"

#include "model/QvliveModelLocator.h"
#include "vo/Room.h"

#include <cmath>

UIVideoLayoutArea::UIVideoLayoutArea(QWidget *parent) : QWidget(parent)
{
    QvliveModelLocator::getInstance()->setUiVideoLayoutArea(this);
}

int UIVideoLayoutArea::cellCount() const
{
    const auto room = QvliveModelLocator::getInstance()->currentRoom();
    const QString layout = room ? room->roomLayout() : QString();
    if (layout == QLatin1String("4") || layout == QLatin1String("6") || layout == QLatin1String("9"))
        return layout.toInt();
    return 1;
}

void UIVideoLayoutArea::addVideoUser(const platform::Value &user)
{
    const QString id = user.get(QStringLiteral("id")).toString();
    const auto list = QvliveModelLocator::getInstance()->videoList();
    const int listed = list->indexWhere([&id](const platform::Value &v) { return v.get(QStringLiteral("id")).toString() == id; });
    if (listed >= 0)
        list->replace(listed, user);
    else
        list->append(user);

    const double index = user.get(QStringLiteral("videoIndex")).toNumber();
    if (!std::isfinite(index) || index <= 0 || index > cellCount())
        return;
    clearCellOf(id);
    m_cells.insert(int(index), id);
}

void UIVideoLayoutArea::removeVideoUser(const QString &id)
{
    const auto list = QvliveModelLocator::getInstance()->videoList();
    const int listed = list->indexWhere([&id](const platform::Value &v) { return v.get(QStringLiteral("id")).toString() == id; });
    if (listed >= 0)
        list->removeAt(listed);
    clearCellOf(id);
}

void UIVideoLayoutArea::clearCellOf(const QString &id)
{
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (it.value() == id)
            it = m_cells.erase(it);
        else
            ++it;
    }
}

void UIVideoLayoutArea::removeAllVideoUser()
{
    m_cells.clear();
}

bool UIVideoLayoutArea::checkExistVideoUser(const QString &id) const
{
    for (const QString &shown : m_cells)
        if (shown == id)
            return true;
    return false;
}
