#include "view/rollcall/UIRollcallInfoWin.h"

#include "event/RollcallEvent.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "platform/events/EventDispatcher.h"
#include "vo/Room.h"
#include "vo/User.h"

namespace {

QString selfId()
{
    const auto self = QvliveModelLocator::getInstance()->currentUser();
    return self ? self->id() : QString();
}

} // namespace

UIRollcallInfoWin::UIRollcallInfoWin(QWidget *parent)
    : ToolWindow(QStringLiteral("UIRoom_Rollcall"), 285, parent, Top::At100)
{
}

UIRollcallInfoWin *UIRollcallInfoWin::show(QWidget *parent)
{
    UIRollcallInfoWin *window = open(parent);
    window->bringToFront();
    return window;
}

void UIRollcallInfoWin::close(bool flag)
{
    SingleWindow<UIRollcallInfoWin>::close();
    const auto room = QvliveModelLocator::getInstance()->currentRoom();
    if (!flag || !room || room->rollcallID().isEmpty() || room->rollcallID() != selfId())
        return;
    auto end = std::make_shared<RollcallEvent>(RollcallEvent::END_ROLLCALL_EVENT);
    end->sendUserID = selfId();
    platform::events::EventDispatcher::instance().dispatchEvent(end);
}

void UIRollcallInfoWin::createRollcall()
{
    const auto *model = QvliveModelLocator::getInstance();
    auto save = std::make_shared<RollcallEvent>(RollcallEvent::SAVE_ROLLCALL_EVENT);
    save->sendUserID = selfId();
    save->result = ModelNeighbours::langs(QStringLiteral("UIRollcallInfoWin_RollcallResult"),
                                          {model->rollcallTotal(), model->rollcallSignTotal()});
    save->signTimeTitle = ModelNeighbours::lang(QStringLiteral("UIRollcallInfoWin_SignTimeTitle"));
    save->accountTitle = ModelNeighbours::lang(QStringLiteral("UIRollcallInfoWin_AccountTitle"));
    save->nameTitle = ModelNeighbours::lang(QStringLiteral("UIRollcallInfoWin_NameTitle"));
    platform::events::EventDispatcher::instance().dispatchEvent(save);
}
