#pragma once

#include "model/PlayerRoles.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QvliveModelLocator;
namespace platform::device {
class Timer;
}

// A player's progress and buffering rule, kept in the room model's properties of its role (the
// shared player's or the on-demand player's). The player window feeds it the media player's
// reports; the hooks show or hide the loading indicator and pause or play the media (each only
// when the media can). The countdown it writes is followed by the player layout, which shows
// the indicator one second into a wait and resumes at 0.
//
// Playing positions and byte estimates divide by the media's duration, so they are computed only
// once a duration above 0 is known.
class PlayerProgress : public QObject
{
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(bool visible)> showLoading;
        std::function<void()> pause;
        std::function<void()> play;
    };

    PlayerProgress(QvliveModelLocator &model, const PlayerRoles &roles, Hooks hooks = {}, QObject *parent = nullptr);
    ~PlayerProgress() override;

    // Addresses the player opens as streams: exactly these prefixes, in small letters.
    static bool isStream(const QString &url);

    // A new file: resets the per-file values; a room of more than 20 users gets a larger
    // reserve. Ends a wait still running for the previous file, indicator included.
    void startFile(const QString &url, int roomUserCount);
    // The player let go of its file: a wait still running ends, for nothing more will load.
    void detach();
    // The media player's load report.
    void onBytes(double loaded, double total);
    // The media's play position, in seconds; ignored while the media player buffers.
    void onPlayTime(double seconds, bool mediaBuffering);
    // The media's duration, in seconds; a duration that is no number is ignored.
    void onDuration(double seconds);
    // The media player's state: kept in the model, and whether it plays.
    void onState(const QString &state);

    bool isWaiting() const;
    // Called every second of a wait; public so that the window's tests may drive it.
    void waitTick();

    int bufferCount() const { return m_bufferCount; }
    double minBufferBytes() const { return m_minBufferBytes; }
    double maxBufferBytes() const { return m_maxBufferBytes; }

private:
    void startWait();
    void endWait();
    bool whollyLoaded() const;
    double lead() const;
    double number(const char *name) const;
    void set(const char *name, const QVariant &value);
    void setFigures(int count, double minBytes, double maxBytes);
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
    const PlayerRoles &m_roles;
    Hooks m_hooks;
    std::unique_ptr<platform::device::Timer> m_waitTimer;
    int m_bufferCount = 0;
    double m_minBufferBytes = 0;
    double m_maxBufferBytes = 0;
};
