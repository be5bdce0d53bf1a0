#pragma once

#include <QString>

#include <functional>

// Watches the frame rate the publisher actually sends and, when it stays low or high long
// enough, lifts or sets the camera's bandwidth limit or steps its capture size down or up the
// model's ladder. Checked once a second by the publisher while it publishes and the model's
// `vsa` is on. The counters live as long as the publisher.
class AdaptiveSender
{
public:
    static inline const QString OP_PI0_TO_PI1 = QStringLiteral("OP_PI0_TO_PI1");
    static inline const QString OP_PI1_TO_PI0 = QStringLiteral("OP_PI1_TO_PI0");
    static inline const QString OP_UP_RESOLUTION = QStringLiteral("OP_UP_RESOLUTION");
    static inline const QString OP_DOWN_RESOLUTION = QStringLiteral("OP_DOWN_RESOLUTION");

    // `republish` runs after a size step (the publisher publishes again at the new size).
    explicit AdaptiveSender(std::function<void()> republish) : m_republish(std::move(republish)) {}

    // One check with the stream's current frame rate.
    void check(double fps);
    void setZero();
    // A new publish clears the bandwidth stage's run counts only.
    void publishStarted() { fpsMinCount = fpsMaxCount = 0; }

    int fpsMinCount = 0, fpsMaxCount = 0, fpsMidCount = 0;
    int whMinCount = 0, whMaxCount = 0, whMidCount = 0;
    int stableCount = 0;
    QString lastOP = OP_PI1_TO_PI0;

private:
    void liftLimit();
    void setLimit();
    void step(bool up);

    std::function<void()> m_republish;
};
