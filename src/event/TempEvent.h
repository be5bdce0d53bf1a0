#pragma once

#include "platform/events/Event.h"
#include "platform/value/Value.h"

#include <QString>

#include <memory>

// A view-local event: dispatched on a view, never through the application-wide dispatcher.
// Only CLOSE_VIDEO_WIN_EVENT is used, by the zoomed video window when it closes.
class TempEvent : public platform::events::Event
{
public:
    static inline const QString SELECT_WORD_COLOR_EVENT = QStringLiteral("selectWordColorEvent");
    static inline const QString SELECT_FONT_COLOR_EVENT = QStringLiteral("selectFontColorEvent");
    static inline const QString SELECT_FONT_SIZE_EVENT = QStringLiteral("selectFontSizeEvent");
    static inline const QString SELECT_FONT_A_EVENT = QStringLiteral("selectFontAEvent");
    static inline const QString CLOSE_FONT_WIN_EVENT = QStringLiteral("closeFontWinEvent");
    static inline const QString CLOSE_VIDEO_WIN_EVENT = QStringLiteral("closeVideoWinEvent");

    explicit TempEvent(const QString &type) : Event(type) {}

    platform::Value obj = platform::Value::null();
    QString userID;

    // A copy carries neither `obj` nor `userID`.
    platform::events::EventPtr clone() const override { return std::make_shared<TempEvent>(type()); }
};
