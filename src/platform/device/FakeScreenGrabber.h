#pragma once

#include "platform/device/ScreenGrabber.h"

#include <QList>
#include <QPointer>

namespace platform::device {

// A screen grabber for tests: grabs wait until the test answers them, so a test can look at the
// program while its picture is being taken.
class FakeScreenGrabber : public ScreenGrabber
{
public:
    void grab(QObject *context, Handler onShot) override;

    // Grabs asked for and not answered yet.
    int pending() const { return int(m_pending.size()); }
    // How many grabs were asked for in all.
    int asked() const { return m_asked; }
    // Answers the oldest waiting grab (while its context lives); false when none waits.
    bool answer(const Shot &shot);

private:
    struct Request {
        QPointer<QObject> context;
        bool hadContext = false;
        Handler onShot;
    };
    QList<Request> m_pending;
    int m_asked = 0;
};

} // namespace platform::device
