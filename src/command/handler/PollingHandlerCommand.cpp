#include "command/handler/PollingHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "event/PollingHandlerEvent.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "video/UIVideoListItem.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "vo/Room.h"
#include "vo/User.h"

namespace {

double videoIndexOf(const platform::Value &user)
{
    return user.get(QStringLiteral("videoIndex")).toNumber();
}

} // namespace

qvlive::UserPtr PollingHandlerCommand::getUserByVideoIndex(int index, const QList<platform::Value> &users)
{
    for (const platform::Value &user : users)
        if (videoIndexOf(user) == index)
            return User::parseObject(FieldSource(user));
    return nullptr;
}

bool PollingHandlerCommand::checkExistUser(const User &user, const QList<platform::Value> &users)
{
    for (const platform::Value &entry : users)
        if (idOf(entry) == user.id() && videoIndexOf(entry) == user.videoIndex())
            return true;
    return false;
}

void PollingHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const auto room = m_model->currentRoom();
    if (!room)
        return;
    const QString type = event->type();
    if (type == PollingHandlerEvent::POLLING_HANDLEREVENT) {
        step(data);
    } else if (type == PollingHandlerEvent::START_POLLING_HANDLEREVENT) {
        room->setPollingLength(number(data, QStringLiteral("pollingLength")));
        room->setPollingFlag(1);
        notice(ModelNeighbours::lang(QStringLiteral("PollingHandlerCommand_StartPolling")));
    } else if (type == PollingHandlerEvent::END_POLLING_HANDLEREVENT) {
        room->setPollingFlag(0);
        notice(ModelNeighbours::lang(QStringLiteral("PollingHandlerCommand_EndPolling")));
        UIVideoLayoutArea *stage = HandlerViews::stage();
        if (room->roomMode() == QvliveModelLocator::ROOM_MODE_1() && stage)
            stage->removeAllPollingVideos();
        m_model->refreshGridUserList(false, true);
    }
}

void PollingHandlerCommand::step(const platform::Value &data)
{
    const auto room = m_model->currentRoom();
    const platform::Value listed = data.get(QStringLiteral("users"));
    const QList<platform::Value> users = listed.isArray() ? listed.items() : QList<platform::Value>();
    UIVideoLayoutArea *stage = HandlerViews::stage();
    const auto self = m_model->currentUser();
    const QString ownId = selfId();
    if (room->roomMode() == QvliveModelLocator::ROOM_MODE_1() && stage) {
        const int cells = platform::Value(room->roomLayout()).toInt();
        for (int i = 1; i <= cells; ++i) {
            UIVideoListItem *cell = stage->getUIVideoListItem(i);
            if (!cell)
                continue;
            bool fill = true;
            if (!cell->isEmpty()) {
                const auto shown = cell->user();
                if (checkExistUser(*shown, users)) {
                    fill = false;
                } else {
                    if (self && shown->id() == ownId && m_model->checkNeedPublishMySelf() && HandlerViews::room()) {
                        stopOwnCamera();
                        self->setOnMic(0);
                    }
                    stage->removeVideoUser(shown->id());
                }
            }
            const auto next = getUserByVideoIndex(i, users);
            if (!fill || !next)
                continue;
            stage->addVideoUser(next->toEventValue());
            if (self && next->id() == ownId && next->pollingTime() != QLatin1String("0") && m_model->checkNeedPublishMySelf()
                && HandlerViews::room()) {
                publishOwnCamera();
                self->setOnMic(2);
            }
        }
    }
    m_model->refreshGridUserList(false, true);
}
