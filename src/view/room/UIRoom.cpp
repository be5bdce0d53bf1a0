#include "view/room/UIRoom.h"

#include "model/QvliveModelLocator.h"

UIRoom::UIRoom(QWidget *parent) : QWidget(parent)
{
    QvliveModelLocator::getInstance()->setUiRoom(this);
}

void UIRoom::initRoomData()
{
    auto *model = QvliveModelLocator::getInstance();
    model->setInitRoomFlag(true);
    if (model->loadRoomDataFlag())
        reInit();
}

void UIRoom::reInit()
{
    ++m_reInitCount;
    emit reInitialised();
}
