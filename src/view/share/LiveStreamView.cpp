/*
 * Runs a played stream from opening to teardown. openStream() ties a new stream, its player and
 * the surface together and arms a one-shot delay; play() sends the request when that delay fires.
 * Stream status codes, the task tick and a play connection that comes up can each lead to the
 * subclass's replay(). closeStream() is the teardown shared by reopening, stopping and
 * destruction, and a null m_stream means that nothing is held.
 */
#include "view/share/LiveStreamView.h"

#include "model/QvliveModelLocator.h"
#include "platform/binding/PropertyChangeEvent.h"
#include "platform/device/Timer.h"
#include "platform/media/StreamPlayer.h"
#include "platform/media/VideoSurface.h"
#include "platform/net/NetConnection.h"
#include "video/PlayedStream.h"
#include "video/StreamName.h"
#include "vo/Room.h"
#include "vo/User.h"

LiveStreamView::LiveStreamView(const LiveStreamPolicy &policy, QWidget *parent)
    : QWidget(parent), m_policy(policy), m_model(QvliveModelLocator::getInstance()),
      m_watch(policy.startResetsReplays)
{
    connect(&m_micLevel, &StreamMicLevel::levelChanged, this, &LiveStreamView::micActivityLevelChanged);
    // Held weakly by the list: the view leaves it when it dies.
    m_model->taskArray()->append(this);
    connect(m_model, &platform::binding::ObservableObject::propertyChange, this,
            [this](const platform::binding::PropertyChangeEvent &event) {
                if (event.property == QLatin1String("videoNetConnection"))
                    followConnection();
            });
    followConnection();
}

// Moves the status watch to the model's present connection. The old link is dropped first, so a
// replaced connection can no longer cause a replay; with no connection, nothing is watched until
// the property changes again.
void LiveStreamView::followConnection()
{
    disconnect(m_connectionWatch);
    const auto connection = m_model->videoNetConnection();
    if (!connection)
        return;
    // A start that came while the play connection was down is tried again once it is up, so
    // a share or a pad that began while this client was still connecting is not missed.
    m_connectionWatch = connect(connection.get(), &platform::net::NetConnection::netStatus, this,
                                [this](const platform::Value &info) {
                                    // Only a start that connectionReady() turned down is repeated
                                    // here. Without the flag, a reconnect would also start a view
                                    // that was never started or has been stopped.
                                    if (m_waitingForConnection
                                        && info.get(QStringLiteral("code")).stringOr()
                                               == QLatin1String("NetConnection.Connect.Success"))
                                        replay();
                                });
}

LiveStreamView::~LiveStreamView()
{
    m_playDelay.reset();
    closeStream();
}

// Has a side effect: the answer is remembered in m_waitingForConnection, which decides whether the
// next connection success calls replay(). A later call that finds the connection up clears the
// flag again.
bool LiveStreamView::connectionReady()
{
    const auto connection = m_model->videoNetConnection();
    m_waitingForConnection = !(connection && connection->isConnected());
    return !m_waitingForConnection;
}

bool LiveStreamView::playPending() const
{
    return m_playDelay && m_playDelay->isActive();
}

// Needs a play connection in the model, since the pointer is used unchecked here. Nothing is
// requested from the server yet: that happens in the delay's handler.
void LiveStreamView::openStream(const std::function<qvlive::UserPtr()> &whom)
{
    closeStream();
    // Direct peer-to-peer streams are not available here: a participant with a peer
    // identifier is played through the server as well.
    auto *stream = new platform::net::NetStream(m_model->videoNetConnection().get(), this);
    m_stream = stream;
    m_micLevel.watch(stream);
    m_player = PlayedStream::wire(
        stream, this, [this](const platform::Value &info) { statusHandler(info); },
        [this](const platform::Value &info) { onMetaDataHandler(info); });
    // The buffer time goes to both the stream and the player, so that the two agree. With no
    // current room it is 0; without the policy flag both keep their defaults.
    if (m_policy.roomBufferTime) {
        const auto room = m_model->currentRoom();
        const double seconds = room ? Room::bufferSeconds(room->bufferTime()) : 0;
        stream->setBufferTime(seconds);
        m_player->setBufferTime(seconds);
    }
    // A surface left by an earlier stream is reused, and cleared so that the old picture does not
    // stay up until the new one arrives.
    if (m_surface) {
        m_surface->detach();
        m_surface->clear();
    } else {
        m_surface = new platform::media::VideoSurface(pictureHolder());
        m_surface->resize(320, 240);
    }
    sizeSurface();
    m_surface->setDeblocking(3);
    m_surface->setSmoothing(true);
    m_surface->attachStream(m_player.get());
    m_surface->show();
    m_watch.resetCounts();

    const auto room = m_model->currentRoom();
    // Both conditions are needed for the longer wait: with a play address set but isCluster()
    // false, the delay is still 2000 ms.
    const bool serverList = room && !room->rtmptVideo().isEmpty() && m_model->isCluster();
    // The stream needs a moment on the server; one play request per stream.
    m_playDelay = std::make_unique<platform::device::Timer>(serverList ? 3000 : 2000, true);
    // The participant is looked up when the delay fires, not when it is armed, so a change or a
    // departure in between is respected. A null user means no request.
    connect(m_playDelay.get(), &platform::device::Timer::timeout, this, [this, whom] {
        const qvlive::UserPtr user = whom();
        if (user && m_stream)
            play(user);
    });
    m_playDelay->start();
}

// Needs a held stream. The model's volume is applied before the request, so it replaces whatever
// setSoundValue() was given during the delay.
void LiveStreamView::play(const qvlive::UserPtr &user)
{
    setSoundValue(m_model->soundVolume());
    m_playedName = QString::fromLatin1(m_policy.prefix) + StreamName::of(m_model->webName(), user->id(), user->videoID());
    m_stream->play(m_playedName);
}

// Dropping the timer first cancels a play request still pending. It may be called with nothing
// held.
void LiveStreamView::closeStream()
{
    m_playDelay.reset();
    if (m_surface)
        m_surface->detach();
    if (m_stream) {
        // The stream's signals to this view are cut before close(), so closing cannot come back in
        // as a new status. Deletion is deferred because a status handler can lead here through
        // replay(), while the stream is still emitting.
        m_stream->disconnect(this);
        m_stream->close();
        m_stream->deleteLater();
        m_stream = nullptr;
        m_micLevel.watch(nullptr);
    }
    m_player.reset();
}

// Clearing the waiting flag keeps a later connection success from reviving a stopped view. The
// stream is closed before the surface is deleted, because closeStream() still detaches that
// surface.
void LiveStreamView::stopStream()
{
    m_waitingForConnection = false;
    m_watch.stopped();
    closeStream();
    if (m_surface) {
        m_surface->clear();
        delete m_surface;
        m_surface = nullptr;
    }
}

void LiveStreamView::sizeSurface()
{
    if (m_surface)
        m_surface->setGeometry(pictureHolder()->rect());
}

void LiveStreamView::setSoundValue(double volume)
{
    if (!m_stream || !m_player)
        return;
    m_stream->setVolume(volume);
    m_player->setVolume(volume);
}

void LiveStreamView::statusHandler(const platform::Value &info)
{
    if (info.isNullish())
        return;
    const QString code = info.get(QStringLiteral("code")).stringOr();
    if (code == QLatin1String("NetStream.Play.Start")) {
        m_watch.streamStarted();
        emit streamStarted();
    } else if (code == QLatin1String("NetStream.InvalidArg")) {
        // An invalid argument leads to a replay in any case, while a publish notice does so only
        // when the model's video type is "1".
        replay();
    } else if (code == QLatin1String("NetStream.Play.PublishNotify")) {
        if (m_model->rtmptVideoType() == QLatin1String("1"))
            replay();
    }
}

void LiveStreamView::onMetaDataHandler(const platform::Value &info)
{
    if (info.isNullish())
        return;
    // Kept besides feeding the microphone level, because the stall check in onActivityTimer()
    // compares against this record too.
    m_lastRecord = info;
    m_micLevel.report(info);
}

void LiveStreamView::executeTask()
{
    if (m_watch.tick(m_model->publicTaskDelay()))
        onActivityTimer();
}

void LiveStreamView::onActivityTimer()
{
    const qvlive::UserPtr user = watchedUser();
    const auto self = m_model->currentUser();
    if (!user || (self && user->id() == self->id()))
        return;
    // The default source reads m_stream directly, so it may be called only while a stream is held;
    // the first argument below tells the watch whether one is.
    const auto stats = [this] { return m_statsSource ? m_statsSource() : m_stream->info(); };
    if (m_watch.watch(m_stream != nullptr, stats, m_lastRecord, m_model->isCluster()))
        replay();
}
