#include "video/layout/UIVideos.h"

#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "video/layout/UIVideosLayoutArea.h"

#include <QVBoxLayout>

UIVideos::UIVideos(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("uiVideos"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_layoutArea = new UIVideosLayoutArea(this);
    column->addWidget(m_layoutArea);
    QvliveModelLocator::getInstance()->setUiVideos(this);
    // A hosting web page fits itself to the wall; outside a page the call does nothing.
    ModelNeighbours::callPage(QStringLiteral("reSize"));
}
