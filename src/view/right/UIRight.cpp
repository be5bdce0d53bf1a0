#include "view/right/UIRight.h"

#include "model/QvliveModelLocator.h"
#include "platform/binding/Binding.h"
#include "event/OnMicEvent.h"
#include "platform/events/EventDispatcher.h"
#include "video/UIVideo.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/User.h"

UIRight::UIRight(QWidget *parent)
    : QWidget(parent), m_serverVideoView(new UIVideo(this)), m_micVideoView(new UIVideo(this))
{
    auto *model = QvliveModelLocator::getInstance();
    model->setUiRight(this);
    // The speaker panel always shows the room's one speaker.
    platform::binding::bind(model, QStringLiteral("currentMicUser"), this,
                            std::function<void()>([this, model] { m_micVideoView->setUser(model->currentMicUser()); }));
}

UIRight::~UIRight() = default;

void UIRight::goOnMic()
{
    auto *model = QvliveModelLocator::getInstance();
    const auto room = model->currentRoom();
    const auto self = model->currentUser();
    if (!room || !self || room->roomMode() != QvliveModelLocator::ROOM_MODE_0() || room->autoMic() == 0
        || model->currentMicUser())
        return;
    for (const platform::Value &entry : model->userList()->items()) {
        if (entry.get(QStringLiteral("onMic")).toNumber() != 1
            || FieldSource::toText(entry.get(QStringLiteral("id"))) != self->id())
            continue;
        model->onMic(User::parseObject(FieldSource(entry)));
        return;
    }
}

void UIRight::switchVideo(bool switched)
{
    auto *model = QvliveModelLocator::getInstance();
    model->setSwitchVideoFlag(switched);
    if (!model->cbSynchOperate())
        return;
    platform::Value operation = platform::Value::object();
    operation.set(QStringLiteral("switchVideoFlag"), switched);
    const auto self = model->currentUser();
    model->dispatcherSynchOperateEvent(self ? self->id() : QString(), QStringLiteral("setSwitchVideo"), operation);
}

void UIRight::setBandwidthMode(bool flag)
{
    auto *model = QvliveModelLocator::getInstance();
    model->setCbBandwidthMode(flag);
    model->rePlayAllVideo();
}
