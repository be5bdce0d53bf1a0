#include "view/share/UIShareFileMenu.h"

#include "model/QvliveModelLocator.h"

UIShareFileMenu::UIShareFileMenu(QWidget *parent) : QWidget(parent)
{
    QvliveModelLocator::getInstance()->setUiShareFileMenu(this);
}
