#pragma once

#include "framework/BaseController.h"

#include <QList>

// The classroom's front controller: every classroom event type and every notification type
// with the command that runs for it. The application makes exactly one, before any view.
class QvliveController : public BaseController
{
public:
    explicit QvliveController(platform::events::EventDispatcher &dispatcher =
                                  platform::events::EventDispatcher::instance());

    struct Row {
        QString type;
        Factory factory;
    };
    // The classroom rows in registration order (the base's two rows come before them).
    static const QList<Row> &classroomTable();

private:
    void init();
};
