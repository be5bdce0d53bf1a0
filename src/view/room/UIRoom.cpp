#include "view/room/UIRoom.h"

#include "event/OnMicEvent.h"
#include "framework/LocalVideoPublisher.h"
#include "model/QvliveModelLocator.h"
#include "platform/events/EventDispatcher.h"
#include "vo/User.h"

#include <QStackedWidget>
#include <QVBoxLayout>

UIRoom::UIRoom(QWidget *parent)
    : QWidget(parent), m_tabStack(new QStackedWidget(this)), m_whiteBoardArea(new QWidget),
      m_shareScreenArea(new QWidget), m_handwriteArea(new QWidget), m_playerArea(new QWidget)
{
    for (QWidget *panel : {m_whiteBoardArea, m_shareScreenArea, m_handwriteArea, m_playerArea})
        m_tabStack->addWidget(panel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabStack);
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

QWidget *UIRoom::panelWidget(Panel panel) const
{
    switch (panel) {
    case Panel::WhiteBoard:
        return m_whiteBoardArea;
    case Panel::ShareScreen:
        return m_shareScreenArea;
    case Panel::Handwrite:
        return m_handwriteArea;
    case Panel::Player:
        return m_playerArea;
    }
    return m_whiteBoardArea;
}

void UIRoom::selectPanel(Panel panel)
{
    m_tabStack->setCurrentWidget(panelWidget(panel));
}

UIRoom::Panel UIRoom::shownPanel() const
{
    for (Panel panel : {Panel::WhiteBoard, Panel::ShareScreen, Panel::Handwrite, Panel::Player})
        if (m_tabStack->currentWidget() == panelWidget(panel))
            return panel;
    return Panel::WhiteBoard;
}

LocalVideoPublisher *UIRoom::localVideo()
{
    return LocalVideoPublisher::current();
}

void UIRoom::closeLocalDevice()
{
    if (LocalVideoPublisher *publisher = localVideo())
        publisher->stopPublishStream();
    auto *model = QvliveModelLocator::getInstance();
    const auto self = model->currentUser();
    const auto speaker = model->currentMicUser();
    if (!self || !speaker || speaker->id() != self->id())
        return;
    // The own participant leaves the floor.
    auto down = std::make_shared<OnMicEvent>(OnMicEvent::ON_MIC_DOWN_EVENT);
    down->userID = self->id();
    platform::events::EventDispatcher::instance().dispatchEvent(down);
}
