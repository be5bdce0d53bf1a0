#include "video/UIVideoListItem.h"

#include "vo/FieldSource.h"

UIVideoListItem::UIVideoListItem(int cellIndex, QWidget *parent) : QWidget(parent), m_cellIndex(cellIndex) {}

QString UIVideoListItem::userId() const
{
    return isEmpty() ? QString() : FieldSource::toText(m_user.get(QStringLiteral("id")));
}

QString UIVideoListItem::pollingTime() const
{
    return isEmpty() ? QString() : FieldSource::toText(m_user.get(QStringLiteral("pollingTime")));
}

void UIVideoListItem::setPollingTime(const QString &pollingTime)
{
    if (!isEmpty())
        m_user.set(QStringLiteral("pollingTime"), pollingTime);
}
