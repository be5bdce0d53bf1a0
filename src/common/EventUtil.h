#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

// Makes a handler that passes extra arguments, fixed when it is made, to the real handler.
class EventUtil
{
public:
    // The returned handler calls `f` with the event and then `extra`. The event it passes is
    // the one of its first call, on every later call too: the handler's argument list is built
    // once and kept.
    template <typename Event, typename F, typename... Extra>
    static std::function<void(const Event &)> create(F f, Extra... extra)
    {
        auto firstEvent = std::make_shared<std::optional<Event>>();
        auto args = std::make_tuple(std::move(extra)...);
        return [f = std::move(f), firstEvent, args](const Event &event) {
            if (!firstEvent->has_value())
                *firstEvent = event;
            std::apply([&](const Extra &...a) { f(**firstEvent, a...); }, args);
        };
    }

    static QString toString() { return QStringLiteral("Class EventUtil"); }
};
