/*
 * Registers the stage's video area with the model, then has it take up its layout; cell lookups go
 * to the selected layout.
 */
#include "video/layout/UIVideoLayoutArea.h"

#include "model/QvliveModelLocator.h"
#include "video/layout/VideoLayoutGrid.h"

UIVideoLayoutArea::UIVideoLayoutArea(QWidget *parent) : VideoLayoutArea(VideoLayoutFamily::Stage, parent)
{
    QvliveModelLocator::getInstance()->setUiVideoLayoutArea(this);
    changeVideoLayout();
}

UIVideoListItem *UIVideoLayoutArea::getUIVideoListItem(int number) const
{
    return selectedLayout()->getUIVideoListItem(number);
}

