// After the last test, waits (bounded) until every tunnel close still in flight has ended. A
// network manager destroyed at exit with a request running leaves Qt's own request copies behind
// in its network thread, which the leak checker of the sanitizer build reports at random.
#include "platform/net/RtmptCloser.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

bool tunnelCloseInFlight()
{
    const QObjectList children = QCoreApplication::instance()->children();
    return std::any_of(children.begin(), children.end(), [](QObject *child) {
        return dynamic_cast<platform::net::RtmptCloser *>(child) != nullptr;
    });
}

class TunnelCloseDrain : public ::testing::Environment
{
public:
    void TearDown() override
    {
        const QDeadlineTimer deadline(10000);
        while (tunnelCloseInFlight() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

const auto *const g_drain = ::testing::AddGlobalTestEnvironment(new TunnelCloseDrain);

} // namespace
