#include "view/share/UIHandwrite.h"

#include "model/QvliveModelLocator.h"
#include "view/share/UIHandwriteVideo.h"

UIHandwrite::UIHandwrite(QWidget *parent)
    : QWidget(parent), m_serverHandwriteView(new UIHandwriteVideo(this)), m_micHandwriteView(new UIHandwriteVideo(this))
{
    setObjectName(QStringLiteral("uiHandwriteArea"));
    QvliveModelLocator::getInstance()->setUiHandwrite(this);
}
