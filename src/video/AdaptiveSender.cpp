/*
 * Turns frame rate readings into camera changes by counting runs of low (10 or less) and high (18
 * or more) ones. check() judges the bandwidth limit before the capture size, and each action
 * clears both sets of runs, so one check takes at most one action. lastOP remembers the latest
 * action and decides what a high or steady run may lead to.
 */
#include "video/AdaptiveSender.h"

#include "model/QvliveModelLocator.h"
#include "platform/media/Camera.h"

namespace {

QvliveModelLocator *senderModel()
{
    return QvliveModelLocator::getInstance();
}

} // namespace

void AdaptiveSender::setZero()
{
    fpsMinCount = fpsMaxCount = whMinCount = whMaxCount = 0;
}

void AdaptiveSender::check(double r)
{
    auto *m = senderModel();
    if (r <= 10) {
        fpsMaxCount = 0;
        ++fpsMinCount;
        whMaxCount = 0;
        ++whMinCount;
        fpsMidCount = whMidCount = stableCount = 0;
    } else if (r >= 18) {
        fpsMinCount = 0;
        ++fpsMaxCount;
        whMinCount = 0;
        ++whMaxCount;
        fpsMidCount = whMidCount = stableCount = 0;
    } else {
        // Up to seven middle readings leave a low or high run standing; the eighth in a row clears
        // it. stableCount runs on to 90.
        ++fpsMidCount;
        ++whMidCount;
        ++stableCount;
        if (stableCount == 90) {
            stableCount = 0;
            if (m->pi() == 1 && lastOP == OP_DOWN_RESOLUTION)
                setLimit();
        }
        if (fpsMidCount > 7 || whMidCount > 7) {
            setZero();
            fpsMidCount = whMidCount = 0;
        }
    }

    // With pi at 0, 60 low checks lift the limit and clear whMinCount too, so a step down takes
    // another 60.
    if (fpsMinCount > 59) {
        if (m->pi() == 0)
            liftLimit();
    } else if (fpsMaxCount > 89 && lastOP == OP_DOWN_RESOLUTION && m->pi() == 1) {
        setLimit();
    }

    if (whMinCount > 59 && m->videoModeWitdh() > 160 && m->pi() == 1)
        step(false);
    else if (whMaxCount > 89 && m->videoModeWitdh() < 320 && m->pi() == 1
             && (lastOP == OP_PI0_TO_PI1 || lastOP == OP_UP_RESOLUTION))
        step(true);

    // A full run that allowed no step, such as 60 low checks at width 160, starts over.
    if (whMinCount > 59 || whMaxCount > 89)
        setZero();
}

void AdaptiveSender::liftLimit()
{
    auto *m = senderModel();
    m->setPi(1);
    if (const auto camera = m->currentCam())
        camera->setQuality(0, m->videoQuality());
    setZero();
    lastOP = OP_PI0_TO_PI1;
}

void AdaptiveSender::setLimit()
{
    auto *m = senderModel();
    m->setPi(0);
    m->setVideoBandwidth(m->getDefaultVideoBandwidth(m->videoModeWitdh()));
    if (const auto camera = m->currentCam())
        camera->setQuality(m->videoBandwidth(), m->videoQuality());
    setZero();
    lastOP = OP_PI1_TO_PI0;
}

void AdaptiveSender::step(bool up)
{
    auto *m = senderModel();
    const double width = up ? QvliveModelLocator::getUpVideoModeWidth(m->videoModeWitdh())
                            : QvliveModelLocator::getDownVideoModeWidth(m->videoModeWitdh());
    m->setVideoModeWitdh(int(width));
    m->setVideoModeHeigth(int(QvliveModelLocator::getDefaultVideoModeHeight(m->videoModeWitdh())));
    if (const auto camera = m->currentCam())
        camera->setMode(m->videoModeWitdh(), m->videoModeHeigth(), m->videoModeFPS(), true);
    setZero();
    lastOP = up ? OP_UP_RESOLUTION : OP_DOWN_RESOLUTION;
    // Runs last, so the new publish finds the new mode and lastOP in place.
    if (m_republish)
        m_republish();
}
