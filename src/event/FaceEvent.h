#pragma once

#include "platform/events/Event.h"

#include <QString>

#include <memory>

// An emoticon pick. Nothing dispatches it and it has no command.
class FaceEvent : public platform::events::Event
{
public:
    static inline const QString FACE_EVENT = QStringLiteral("faceEvent");

    explicit FaceEvent(const QString &type) : Event(type) {}

    QString faceCode = QStringLiteral("");

    platform::events::EventPtr clone() const override { return std::make_shared<FaceEvent>(type()); }
};
