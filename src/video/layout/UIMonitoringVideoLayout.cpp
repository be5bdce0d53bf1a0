#include "video/layout/UIMonitoringVideoLayout.h"

#include "model/QvliveModelLocator.h"
#include "platform/binding/ObservableObject.h"
#include "skins/StyleClass.h"
#include "video/UIVideoListItem.h"
#include "vo/Room.h"
#include "vo/User.h"

UIMonitoringVideoLayout::UIMonitoringVideoLayout(VideoLayoutFamily family, QWidget *parent)
    : QWidget(parent),
      m_family(family),
      m_model(QvliveModelLocator::getInstance()),
      m_large(new UIVideoListItem(VideoCellKind::Monitoring, this)),
      m_selfBox(new QWidget(this)),
      m_self(new UIVideoListItem(VideoCellKind::Monitoring, m_selfBox))
{
    const bool wall = family == VideoLayoutFamily::Wall;
    m_large->setVideoType(wall ? QStringLiteral("videos") : QStringLiteral("video"));
    if (wall)
        StyleClass::set(m_large, QStringLiteral("borderBox"));
    m_selfBox->resize(120, 90);
    m_self->resize(120, 90);
    m_self->setVideoType(QStringLiteral("selfVideo"));
    m_self->setIsHideButton(true);
    followModel();
    refresh();
}

void UIMonitoringVideoLayout::followModel()
{
    auto followRecords = [this] {
        disconnect(m_roomConnection);
        disconnect(m_userConnection);
        const auto onField = [this](const platform::binding::PropertyChangeEvent &event) {
            static const QStringList fields{QStringLiteral("monitoringFlag"), QStringLiteral("roomMode"),
                                            QStringLiteral("userType"), QStringLiteral("videoFlag")};
            if (fields.contains(event.property))
                refresh();
        };
        if (auto *room = m_model->currentRoom().get())
            m_roomConnection = connect(room, &platform::binding::ObservableObject::propertyChange, this, onField);
        if (auto *user = m_model->currentUser().get())
            m_userConnection = connect(user, &platform::binding::ObservableObject::propertyChange, this, onField);
    };
    connect(m_model, &platform::binding::ObservableObject::propertyChange, this,
            [this, followRecords](const platform::binding::PropertyChangeEvent &event) {
                static const QStringList followed{QStringLiteral("currentRoom"), QStringLiteral("currentUser"),
                                                  QStringLiteral("currentServerUser"), QStringLiteral("minSelfVideoFlag"),
                                                  QStringLiteral("hideMonitoringSelfVideoFlag")};
                if (!followed.contains(event.property))
                    return;
                if (event.property == QLatin1String("currentRoom") || event.property == QLatin1String("currentUser"))
                    followRecords();
                refresh();
            });
    followRecords();
}

void UIMonitoringVideoLayout::refresh()
{
    const auto room = m_model->currentRoom();
    const auto self = m_model->currentUser();
    const int mode = m_family == VideoLayoutFamily::Wall ? QvliveModelLocator::ROOM_MODE_2()
                                                         : QvliveModelLocator::ROOM_MODE_1();
    const bool monitored = room && room->monitoringFlag() != 0 && room->roomMode() == mode;
    const bool presenter = self && self->userType() == BaseUser::USER_TYPE_ISSERVER();
    m_large->setUser(monitored && self && !presenter ? m_model->currentServerUser() : nullptr);
    const bool onVideo = self && self->videoFlag() == 1 && self->userType() == BaseUser::USER_TYPE_ISUSER();
    m_self->setUser(monitored && onVideo ? self : nullptr);
    m_selfBox->setVisible(m_model->hideMonitoringSelfVideoFlag() != QLatin1String("true") && m_self->user()
                          && m_model->minSelfVideoFlag());
    m_selfBox->raise();
}

void UIMonitoringVideoLayout::resizeEvent(QResizeEvent *)
{
    m_large->setGeometry(rect());
    m_selfBox->move(width() - 120, height() - 90);
}
