#include "whiteboard/WhiteBoardUtil.h"

#include "whiteboard/UIWhiteBoard.h"

void WhiteBoardUtil::hideWBImage()
{
    m_board->hideImage();
}
