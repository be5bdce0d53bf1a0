#pragma once

#include "framework/LocalVideoPublisher.h"

// The local publisher while it lives: counts what it was asked to do.
class CountingPublisher : public LocalVideoPublisher
{
public:
    CountingPublisher() { setCurrent(this); }
    void publishStream() override { ++published; }
    void stopPublishStream() override { ++stopped; }
    int published = 0;
    int stopped = 0;
};
