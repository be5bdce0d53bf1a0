/*
 * Turns load, time, duration and state reports into the model's progress properties, and pauses
 * playback when too little is loaded ahead. startFile() resets the figures, then onBytes()
 * compares the lead, loaded minus estimated played bytes, with the minimum and may start a wait.
 * During a wait the timer drives waitTick(), which ends it once the file is complete or the lead
 * is large enough. The properties are also the working state: later reports read back what earlier
 * ones wrote, so a change made to them elsewhere affects these decisions.
 */
#include "model/PlayerProgress.h"

#include "model/QvliveModelLocator.h"
#include "platform/device/Timer.h"

#include <cmath>

namespace {

constexpr double kMaxBytesBonusForLargeRooms = 300000;
constexpr int kLargeRoomUsers = 20;
constexpr double kEarlyEndMargin = 200000;
constexpr double kTrackInset = 10;

} // namespace

// The model and the roles are held by reference, so both must outlive this object.
PlayerProgress::PlayerProgress(QvliveModelLocator &model, const PlayerRoles &roles, Hooks hooks, QObject *parent)
    : QObject(parent), m_model(model), m_roles(roles), m_hooks(std::move(hooks))
{
}

PlayerProgress::~PlayerProgress() = default;

bool PlayerProgress::isStream(const QString &url)
{
    // "RTMP://" is no stream to the player.
    return url.startsWith(QLatin1String("rtmp://")) || url.startsWith(QLatin1String("rtmpt://"));
}

double PlayerProgress::number(const char *name) const
{
    // An infinite or NaN property reads as 0, which keeps it out of the divisions and comparisons
    // below.
    const double value = m_model.propertyValue(QString::fromLatin1(name)).toDouble();
    return std::isfinite(value) ? value : 0;
}

void PlayerProgress::set(const char *name, const QVariant &value)
{
    // A role may leave a property unnamed; writing it then does nothing.
    if (name)
        m_model.setPropertyValue(QString::fromLatin1(name), value);
}

void PlayerProgress::setFigures(int count, double minBytes, double maxBytes)
{
    m_bufferCount = count;
    m_minBufferBytes = minBytes;
    m_maxBufferBytes = maxBytes;
    set(m_roles.bufferCount, count);
    set(m_roles.minBufferBytes, minBytes);
    set(m_roles.maxBufferBytes, maxBytes);
}

void PlayerProgress::startFile(const QString &url, int roomUserCount)
{
    if (m_waitTimer)
        m_waitTimer->stop();
    showLoading(false);
    set(m_roles.bufferRectWidth, 0);
    set(m_roles.bufferContainerWidth, number(m_roles.width));
    set(m_roles.startBufferTime, int(number(m_roles.startInitBufferTime)));
    set(m_roles.url, url);
    set(m_roles.errorFlag, false);
    // The bonus starts at 21 users: with 20 the maximum stays as the model gives it, with 21 it
    // grows by 300000 bytes.
    double maxBytes = m_model.maxInitBufferBytes();
    if (roomUserCount > kLargeRoomUsers)
        maxBytes += kMaxBytesBonusForLargeRooms;
    setFigures(0, m_model.minInitBufferBytes(), maxBytes);
    set(m_roles.currentTime, 0);
}

void PlayerProgress::detach()
{
    // Unlike endWait(), this does not call the play hook, as there is no file left to resume.
    if (!isWaiting())
        return;
    m_waitTimer->stop();
    showLoading(false);
    set(m_roles.startBufferTime, 0);
}

bool PlayerProgress::whollyLoaded() const
{
    const double total = number(m_roles.bytesTotal);
    return total > 0 && number(m_roles.bytesLoaded) >= total;
}

double PlayerProgress::lead() const
{
    return number(m_roles.bytesLoaded) - number(m_roles.bytesPlayed);
}

void PlayerProgress::onBytes(double loaded, double total)
{
    set(m_roles.bytesLoaded, loaded);
    set(m_roles.bytesTotal, total);
    if (!(loaded > 0 && total > 0))
        return;

    const double totalTime = number(m_roles.totalTime);
    if (totalTime > 0) {
        // Assumes bytes spread evenly over time: at 30 of 120 seconds, a file of 4000000 bytes
        // counts 1000000 as played.
        const double played = std::round(number(m_roles.currentTime) / totalTime * total);
        if (std::isfinite(played))
            set(m_roles.bytesPlayed, played);
    }

    // The bar is 10 narrower than its container: a container of 210 gives a track of 200, and a
    // half-loaded file fills 100 of it.
    const double track = number(m_roles.bufferContainerWidth) - kTrackInset;
    if (whollyLoaded()) {
        set(m_roles.bufferRectWidth, track);
        showLoading(false);
        return;
    }
    const double loadedWidth = std::round(track * loaded / total);
    if (std::isfinite(loadedWidth))
        set(m_roles.bufferRectWidth, loadedWidth);

    // Nothing played yet means no wait. The isWaiting() check matters because each startWait()
    // raises the minimum, and load reports keep coming during a wait.
    if (number(m_roles.bytesPlayed) > 0 && lead() < m_minBufferBytes && !isWaiting())
        startWait();
}

void PlayerProgress::onPlayTime(double seconds, bool mediaBuffering)
{
    if (mediaBuffering)
        return;
    // Positions count in whole seconds: 12.3 and 12.4 both give 12, and the second report changes
    // nothing. Position 0 right after startFile() is likewise skipped.
    const double whole = std::round(seconds);
    if (!std::isfinite(whole) || whole == number(m_roles.currentTime))
        return;
    set(m_roles.currentTime, whole);

    const double totalTime = number(m_roles.totalTime);
    if (totalTime > 0) {
        const double played = std::round(whole / totalTime * number(m_roles.bytesTotal));
        if (std::isfinite(played))
            set(m_roles.bytesPlayed, played);
        // The played bar is moved here for files only; a stream's bar is left as it stands.
        if (!isStream(m_model.propertyValue(QString::fromLatin1(m_roles.url)).toString()))
            set(m_roles.playedRect, number(m_roles.bufferContainerWidth) * whole / totalTime);
    }
    // Everything there is has arrived (a stream's counts are both 0): the loaded bar is full.
    if (number(m_roles.bytesLoaded) == number(m_roles.bytesTotal))
        set(m_roles.bufferRectWidth, number(m_roles.bufferContainerWidth) - kTrackInset);
}

void PlayerProgress::onDuration(double seconds)
{
    if (std::isnan(seconds))
        return;
    const double whole = std::round(seconds);
    set(m_roles.totalTime, whole);
    // Shorter than the countdown: no reason to wait for it (the layout then plays).
    if (whole < number(m_roles.startBufferTime))
        set(m_roles.startBufferTime, 0);
}

void PlayerProgress::onState(const QString &state)
{
    set(m_roles.state, state);
    // Any state other than these three leaves the playing flag as it was.
    if (state == QLatin1String("playing"))
        set(m_roles.playing, true);
    else if (state == QLatin1String("paused") || state == QLatin1String("ready"))
        set(m_roles.playing, false);
}

void PlayerProgress::startWait()
{
    showLoading(true);
    call(m_hooks.pause);
    set(m_roles.startBufferTime, int(number(m_roles.startInitBufferTime)));
    // One timer serves every wait: it is only stopped when a wait ends, never deleted from
    // inside its own tick.
    if (!m_waitTimer) {
        m_waitTimer = std::make_unique<platform::device::Timer>(1000, false);
        connect(m_waitTimer.get(), &platform::device::Timer::timeout, this, &PlayerProgress::waitTick);
    }
    m_waitTimer->start();
    // Each wait raises the minimum by one step, so a file that stalls again must build a larger
    // lead. With a minimum of 100000 and a step of 50000, the first wait already ends against
    // 150000. startFile() sets it back.
    setFigures(m_bufferCount + 1, m_minBufferBytes + m_model.minStepBufferBytes(), m_maxBufferBytes);
}

void PlayerProgress::waitTick()
{
    const int countdown = int(number(m_roles.startBufferTime)) - 1;
    set(m_roles.startBufferTime, countdown);
    const double reserve = m_maxBufferBytes + m_minBufferBytes;
    // Before the countdown runs out, only a complete file or a lead more than 200000 above the
    // reserve gets past this. With a maximum of 500000 and a minimum of 200000 the reserve is
    // 700000, so an early end needs a lead above 900000.
    if (countdown >= 1 && lead() <= reserve + kEarlyEndMargin && !whollyLoaded())
        return;

    if (whollyLoaded())
        set(m_roles.bufferRectWidth, number(m_roles.bufferContainerWidth) - kTrackInset);
    // Once the countdown is below 1, reaching the reserve itself is enough, without the margin.
    // Until then the timer keeps running and the countdown goes on below 0.
    if (!whollyLoaded() && lead() < reserve) {
        // Still short of the reserve: keep waiting and judge again next second.
        showLoading(true);
        call(m_hooks.pause);
        return;
    }
    endWait();
}

void PlayerProgress::endWait()
{
    // Stopped before the play hook runs, so a report coming from inside that hook finds
    // isWaiting() false.
    if (m_waitTimer)
        m_waitTimer->stop();
    showLoading(false);
    set(m_roles.startBufferTime, 0);
    call(m_hooks.play);
}

bool PlayerProgress::isWaiting() const
{
    // The running timer is the only mark of a wait; before the first one there is no timer at all.
    return m_waitTimer && m_waitTimer->isActive();
}
