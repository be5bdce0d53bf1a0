#include "view/share/UIShareScreen.h"

#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "vo/User.h"

UIShareScreen::UIShareScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("uiShareScreenArea"));
    QvliveModelLocator::getInstance()->setUiShareScreen(this);
}

void UIShareScreen::stopSSAll()
{
    ++m_stopAllCount;
    m_playing.clear();
}

void UIShareScreen::playShareScreen()
{
    const auto sharer = QvliveModelLocator::getInstance()->currentShareScreenUser();
    if (!sharer)
        return;
    m_playing = ModelNeighbours::config(QStringLiteral("name")) + QStringLiteral("ss_") + sharer->id() + QLatin1Char('_')
                + sharer->videoID();
}
