#include "view/right/UIRight.h"

#include "model/QvliveModelLocator.h"
#include "platform/binding/Binding.h"
#include "video/UIVideo.h"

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
