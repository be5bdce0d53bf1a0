/*
 * Turns the media player's load, position and duration reports into byte estimates, bar widths and
 * pauses for buffering. onPlayTime and onDuration supply the values from which the played bytes
 * are estimated; onBytes compares that estimate with the loaded bytes and starts a wait when the
 * lead gets too small. During a wait a one-second timer drives waitTick, which counts down and
 * ends the wait once enough is loaded. The values live in the room model, so the methods
 * communicate through it, and startFile must reset them before reports for a new file arrive.
 */
#include "model/SharedPlayerProgress.h"

#include "model/QvliveModelLocator.h"
#include "platform/device/Timer.h"

#include <cmath>

namespace {

constexpr double kMaxBytesBonusForLargeRooms = 300000;
constexpr int kLargeRoomUsers = 20;
constexpr double kEarlyEndMargin = 200000;
constexpr double kTrackInset = 10;

bool isStreamUrl(const QString &url)
{
    return url.startsWith(QLatin1String("rtmp://")) || url.startsWith(QLatin1String("rtmpt://"));
}

} // namespace

SharedPlayerProgress::SharedPlayerProgress(QvliveModelLocator &model, Hooks hooks, QObject *parent)
    : QObject(parent), m_model(model), m_hooks(std::move(hooks))
{
}

SharedPlayerProgress::~SharedPlayerProgress() = default;

void SharedPlayerProgress::startFile(const QString &url, int roomUserCount)
{
    // Stopped before the reset, so that a tick left from the previous file cannot count down the
    // new file's value.
    if (m_waitTimer)
        m_waitTimer->stop();
    m_model.setBufferRectWidth(0);
    m_model.setBufferContainerWidth(m_model.playerWidth());
    // Written straight to the model and not through setCountdown, so the reset itself neither
    // pauses nor plays.
    m_model.setStartBufferTime(m_model.startInitBufferTime());
    m_model.setPlayerUrl(url);
    m_model.setPlayerErrorFlag(false);
    m_model.setBufferCount(0);
    m_model.setMinBufferBytes(m_model.minInitBufferBytes());
    m_model.setMaxBufferBytes(m_model.maxInitBufferBytes());
    m_model.setCurrentPlayTime(0);
    // Applied after the reset above, so the bonus does not add up from file to file. 20 users get
    // the plain reserve, 21 get 300000 bytes more.
    if (roomUserCount > kLargeRoomUsers)
        m_model.setMaxBufferBytes(m_model.maxBufferBytes() + kMaxBytesBonusForLargeRooms);
}

bool SharedPlayerProgress::whollyLoaded() const
{
    return m_model.bytesTotal() > 0 && m_model.bytesLoaded() >= m_model.bytesTotal();
}

double SharedPlayerProgress::lead() const
{
    return m_model.bytesLoaded() - m_model.bytesPlayed();
}

void SharedPlayerProgress::onBytes(double loaded, double total)
{
    m_model.setBytesLoaded(loaded);
    m_model.setBytesTotal(total);
    // Written as a negation so that NaN is turned away along with zero and negative values; total
    // is a divisor below.
    if (!(loaded > 0 && total > 0))
        return;

    const double totalTime = m_model.totalPlayTime();
    if (totalTime > 0) {
        // Assumes bytes are spread evenly over time: at 30 s of 120 s, a file of 8000000 bytes
        // counts as 2000000 played.
        const double played = std::round(m_model.currentPlayTime() / totalTime * total);
        if (std::isfinite(played))
            m_model.setBytesPlayed(played);
    }

    const double track = m_model.bufferContainerWidth() - kTrackInset;
    // Returns before the check for a wait: a complete file has nothing left to wait for, however
    // small its lead is near the end.
    if (whollyLoaded()) {
        m_model.setBufferRectWidth(track);
        showLoading(false);
        return;
    }
    const double loadedWidth = std::round(track * loaded / total);
    if (std::isfinite(loadedWidth))
        m_model.setBufferRectWidth(loadedWidth);

    // No wait starts before some playback has been counted, and a report during a running wait
    // does not start it again, which would reset its countdown and raise the minimum once more.
    if (m_model.bytesPlayed() > 0 && lead() < m_model.minBufferBytes() && !isWaiting())
        startWait();
}

void SharedPlayerProgress::onPlayTime(double seconds, bool mediaBuffering)
{
    if (mediaBuffering)
        return;
    const double whole = std::round(seconds);
    // Positions count in whole seconds, so 12.4 after 12 changes nothing and skips the updates
    // below.
    if (!std::isfinite(whole) || whole == m_model.currentPlayTime())
        return;
    m_model.setCurrentPlayTime(whole);

    const double totalTime = m_model.totalPlayTime();
    if (!(totalTime > 0))
        return;
    const double played = std::round(whole / totalTime * m_model.bytesTotal());
    if (std::isfinite(played))
        m_model.setBytesPlayed(played);
    // For stream addresses the play bar's width is left as it is; only the time and byte estimate
    // move on.
    if (!isStreamUrl(m_model.playerUrl()))
        m_model.setPlayerRectWidth(m_model.bufferContainerWidth() * whole / totalTime);
}

void SharedPlayerProgress::onDuration(double seconds)
{
    if (std::isnan(seconds))
        return;
    m_model.setTotalPlayTime(std::round(seconds));
    // Media shorter than the remaining countdown would end before the countdown does, so it drops
    // to 0 at once, which plays unless it was 0 already.
    if (seconds < m_model.startBufferTime())
        setCountdown(0);
}

void SharedPlayerProgress::relayout()
{
    m_model.setBufferContainerWidth(m_model.playerWidth() - m_model.reduceWidth());
    const double loaded = m_model.bytesLoaded();
    const double total = m_model.bytesTotal();
    if (loaded > 0 && total > 0)
        m_model.setBufferRectWidth((m_model.bufferContainerWidth() - kTrackInset) * loaded / total);
}

double SharedPlayerProgress::seekBackTarget() const
{
    const double target = m_model.currentPlayTime() - m_model.perSeekTime();
    return target > 0 ? target : 0;
}

double SharedPlayerProgress::seekForwardTarget() const
{
    const double target = m_model.currentPlayTime() + m_model.perSeekTime();
    // Never beyond the known duration: at 115 s of 120 s, a step of 10 gives 120.
    return target > m_model.totalPlayTime() ? m_model.totalPlayTime() : target;
}

void SharedPlayerProgress::startWait()
{
    showLoading(true);
    call(m_hooks.pause);
    setCountdown(m_model.startInitBufferTime());
    // One timer serves every wait: it is only stopped when a wait ends, never deleted from
    // inside its own tick.
    if (!m_waitTimer) {
        m_waitTimer = std::make_unique<platform::device::Timer>(1000, false);
        connect(m_waitTimer.get(), &platform::device::Timer::timeout, this, &SharedPlayerProgress::waitTick);
    }
    m_waitTimer->start();
    m_model.setBufferCount(m_model.bufferCount() + 1);
    // Each wait raises the minimum, so the next one starts at a larger lead and also asks for a
    // larger reserve, until startFile resets it.
    m_model.setMinBufferBytes(m_model.minBufferBytes() + m_model.minStepBufferBytes());
}

void SharedPlayerProgress::waitTick()
{
    setCountdown(m_model.startBufferTime() - 1);
    const double reserve = m_model.maxBufferBytes() + m_model.minBufferBytes();
    // Before the countdown runs out, only a lead well above the reserve ends the wait. With a
    // maximum of 1000000 and a minimum of 100000, that takes more than 1300000 bytes; from 0 on,
    // 1100000 is enough.
    if (m_model.startBufferTime() >= 1 && lead() <= reserve + kEarlyEndMargin && !whollyLoaded())
        return;

    if (whollyLoaded())
        m_model.setBufferRectWidth(m_model.bufferContainerWidth() - kTrackInset);
    if (!whollyLoaded() && lead() < reserve) {
        // Still short of the reserve: keep waiting and judge again next second.
        showLoading(true);
        // On the tick that reaches 0, setCountdown has just hidden the indicator and played, so
        // both are reversed here. Later ticks take the countdown below 0, where it triggers no
        // hooks of its own.
        call(m_hooks.pause);
        return;
    }
    endWait();
}

void SharedPlayerProgress::endWait()
{
    if (m_waitTimer)
        m_waitTimer->stop();
    // Reaching 0 hides the indicator and plays; when the countdown is already there, do it here.
    if (m_model.startBufferTime() != 0) {
        // Covers an early end with seconds left as well as a long wait whose countdown is
        // negative: the change to 0 makes setCountdown play.
        setCountdown(0);
        return;
    }
    showLoading(false);
    call(m_hooks.play);
}

void SharedPlayerProgress::setCountdown(int seconds)
{
    // Read before the setter overwrites it; an unchanged value must not call the hooks again.
    const int before = m_model.startBufferTime();
    m_model.setStartBufferTime(seconds);
    if (seconds == before)
        return;
    // With an initial value of 5, this is the step to 4, the first tick of a wait.
    if (seconds == m_model.startInitBufferTime() - 1) {
        showLoading(true);
        call(m_hooks.pause);
    } else if (seconds == 0) {
        showLoading(false);
        call(m_hooks.play);
    }
}

bool SharedPlayerProgress::isWaiting() const
{
    // The timer object outlives its wait, so its existence alone does not mean that a wait is
    // running.
    return m_waitTimer && m_waitTimer->isActive();
}
