#include "view/message/UIMessage.h"

#include "model/QvliveModelLocator.h"
#include "vo/User.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

UIMessage::UIMessage(QWidget *parent)
    : QWidget(parent), m_scroller(new QScrollArea(this)), m_msgBox(new QWidget), m_lines(new QVBoxLayout(m_msgBox))
{
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->setSpacing(0);
    m_lines->setAlignment(Qt::AlignTop);
    m_scroller->setWidget(m_msgBox);
    m_scroller->setWidgetResizable(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroller);
    QvliveModelLocator::getInstance()->setUiMessage(this);
}

int UIMessage::lineCount() const
{
    return m_lines->count();
}

QWidget *UIMessage::lineAt(int index) const
{
    QLayoutItem *item = m_lines->itemAt(index);
    return item ? item->widget() : nullptr;
}

void UIMessage::appendLine(QWidget *line)
{
    m_lines->addWidget(line);
    line->show();
    // The newest line is the one to read.
    m_msgBox->adjustSize();
    m_scroller->verticalScrollBar()->setValue(m_scroller->verticalScrollBar()->maximum());
}

void UIMessage::removeLineAt(int index)
{
    if (QWidget *line = lineAt(index)) {
        m_lines->removeWidget(line);
        delete line;
    }
}

void UIMessage::clearChatContent()
{
    while (lineCount() > 0)
        removeLineAt(0);
    QvliveModelLocator::getInstance()->setCntMessage(0);
}

void UIMessage::setDefaultLayout()
{
    ++m_defaultLayoutCount;
    auto *model = QvliveModelLocator::getInstance();
    if (!model->cbSynchOperate())
        return;
    const auto self = model->currentUser();
    model->dispatcherSynchOperateEvent(self ? self->id() : QString(), QStringLiteral("setDefaultLayout"),
                                       platform::Value::null());
}
