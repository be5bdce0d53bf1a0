#include "view/whiteboard/UITabNavigator.h"

#include "model/QvliveModelLocator.h"
#include "vo/FieldSource.h"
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

void UITabNavigator::loadWbTab()
{
    const auto pages = QvliveModelLocator::getInstance()->wbPageList();
    for (int i = 0; pages && i < pages->size(); ++i) {
        const platform::Value entry = pages->at(i);
        const platform::Value id = entry.isObject() ? entry.get(QStringLiteral("wbID")) : entry;
        addWhiteBoard(FieldSource::toText(id));
    }
}

void UITabNavigator::removeAllPages()
{
    while (QWidget *page = m_tabs->widget(0)) {
        m_tabs->removeWidget(page);
        delete page;
    }
}

QWidget *UITabNavigator::page(const QString &name) const
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->widget(i)->objectName() == name)
            return m_tabs->widget(i);
    return nullptr;
}
