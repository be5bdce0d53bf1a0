#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QvliveModelLocator;
namespace platform::device {
class Timer;
}

// The shared-media player's progress and buffering rule, kept in the room model's player
// properties. The player window feeds it the media player's reports; the hooks show or hide the
// loading indicator and pause or play the media (each only when the media can).
//
// Playing positions and byte estimates divide by the media's duration, so they are computed only
// once a duration above 0 is known.
class SharedPlayerProgress : public QObject
{
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(bool visible)> showLoading;
        std::function<void()> pause;
        std::function<void()> play;
    };

    explicit SharedPlayerProgress(QvliveModelLocator &model, Hooks hooks = {}, QObject *parent = nullptr);
    ~SharedPlayerProgress() override;

    // A new file: resets the per-file values; a room of more than 20 users gets a larger
    // reserve. Ends a wait still running for the previous file.
    void startFile(const QString &url, int roomUserCount);
    // The media player's load report.
    void onBytes(double loaded, double total);
    // The media's play position, in seconds; ignored while the media player buffers.
    void onPlayTime(double seconds, bool mediaBuffering);
    // The media's duration, in seconds; a duration that is no number is ignored.
    void onDuration(double seconds);
    // The player window laid itself out at the model's player size.
    void relayout();

    double seekBackTarget() const;
    double seekForwardTarget() const;

    bool isWaiting() const;
    // Called every second of a wait; public so that the window's tests may drive it.
    void waitTick();

private:
    void startWait();
    void endWait();
    // Sets the countdown and follows it as the player window does: one second into a wait it
    // shows the indicator and pauses; at 0 it hides the indicator and plays.
    void setCountdown(int seconds);
    bool whollyLoaded() const;
    double lead() const;
    void call(const std::function<void()> &hook) const
    {
        if (hook)
            hook();
    }
    void showLoading(bool visible) const
    {
        if (m_hooks.showLoading)
            m_hooks.showLoading(visible);
    }

    QvliveModelLocator &m_model;
    Hooks m_hooks;
    std::unique_ptr<platform::device::Timer> m_waitTimer;
};
