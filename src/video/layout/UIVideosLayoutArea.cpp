/*
 * Publishes the wall area in the model, then fills it once; later cell lookups go to whichever
 * layout the room currently names.
 */
#include "video/layout/UIVideosLayoutArea.h"

#include "model/QvliveModelLocator.h"
#include "video/layout/VideoLayoutGrid.h"

UIVideosLayoutArea::UIVideosLayoutArea(QWidget *parent) : VideoLayoutArea(VideoLayoutFamily::Wall, parent)
{
    QvliveModelLocator::getInstance()->setUiVideosLayoutArea(this);
    changeVideosLayout();
}

UIVideoListItem *UIVideosLayoutArea::getUIVideosListItem(int number) const
{
    return selectedLayout()->getUIVideoListItem(number);
}

