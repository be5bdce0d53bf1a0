/*
 * Queues grabs and answers them in the order asked, one per call to answer.
 */
#include "platform/device/FakeScreenGrabber.h"

namespace platform::device {

void FakeScreenGrabber::grab(QObject *context, Handler onShot)
{
    ++m_asked;
    m_pending.append(Request{context, context != nullptr, std::move(onShot)});
}

bool FakeScreenGrabber::answer(const Shot &shot)
{
    if (m_pending.isEmpty())
        return false;
    // Taken off before the handler runs, so the handler may grab again; a grab whose context died
    // is used up too.
    const Request request = m_pending.takeFirst();
    if (request.onShot && (!request.hadContext || request.context))
        request.onShot(shot);
    return true;
}

} // namespace platform::device
