#pragma once

#include "platform/media/MediaDevices.h"

#include <QStringList>

// The device lists a test sees: none at first, then the synthetic devices it names; the backend
// of before comes back at the end.
class TestDevices
{
public:
    TestDevices() : m_previous(platform::media::MediaDevices::backend())
    {
        platform::media::MediaDevices::setBackend(platform::media::MediaDevices::Backend::None);
    }
    ~TestDevices() { platform::media::MediaDevices::setBackend(m_previous); }
    void set(const QStringList &cameras, const QStringList &microphones = {})
    {
        platform::media::MediaDevices::setSyntheticDevices(cameras, microphones);
    }

private:
    platform::media::MediaDevices::Backend m_previous;
};
