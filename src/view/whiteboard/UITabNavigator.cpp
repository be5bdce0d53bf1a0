#include "view/whiteboard/UITabNavigator.h"

#include "model/QvliveModelLocator.h"
#include "whiteboard/UIWhiteBoard.h"

#include <QStackedWidget>
#include <QVBoxLayout>

UITabNavigator::UITabNavigator(QWidget *parent) : QWidget(parent), m_tabs(new QStackedWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    QvliveModelLocator::getInstance()->setUiTabNavigator(this);
}

UIWhiteBoard *UITabNavigator::addWhiteBoard(const QString &name)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *board = new UIWhiteBoard(name, page);
    layout->addWidget(board);
    m_tabs->addWidget(page);
    return board;
}
