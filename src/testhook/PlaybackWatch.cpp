/*
 * Measures how long each followed stream goes without a picture or a sound. `restart` chooses the
 * views and connects to their streams and surfaces, each signal updates that view's record through
 * `arrived`, and `report` reads the records. All times are milliseconds on one clock that
 * `restart` sets going, so a new `restart` discards the earlier measurements.
 */
#include "testhook/PlaybackWatch.h"

#include "platform/media/VideoSurface.h"
#include "platform/net/NetStream.h"
#include "video/VideoView.h"
#include "vo/User.h"

#include <QApplication>
#include <QJsonObject>

#include <algorithm>

namespace {

// The nearest ancestor that is one of the room's video hosts (the panel's or a cell's view);
// the view itself where none holds it.
const QWidget *hostOf(const QWidget *view)
{
    for (const QWidget *up = view->parentWidget(); up; up = up->parentWidget()) {
        const QString name = QString::fromLatin1(up->metaObject()->className());
        if (name == QLatin1String("UIVideo") || name == QLatin1String("UIVideoListItem")
            || name == QLatin1String("UIVideoWin"))
            return up;
    }
    return view;
}

} // namespace

// Books one arrival: with `last` 400 and `gap` 150, an arrival at 700 makes the gap 300 and `last`
// 700. Since `last` begins at 0, the wait from the restart to the first arrival counts as a gap
// too.
void PlaybackWatch::arrived(qint64 now, qint64 &last, qint64 &gap, int &count)
{
    gap = std::max(gap, now - last);
    last = now;
    ++count;
}

void PlaybackWatch::restart()
{
    // The connected lambdas hold bare pointers into the records that `m_followed` owns, so the
    // connections must go before the records do.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_followed.clear();
    m_clock.start();
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *view = qobject_cast<VideoView *>(widget);
        // The choice is made once: a view that gets its user or stream later is not followed until
        // the next `restart`.
        if (!view || !view->user() || !view->inStream())
            continue;
        // A host that shows the camera-off picture in place of the view still plays her sound.
        const QWidget *host = hostOf(view);
        if (!host->isVisible())
            continue;
        if (view->currentUser() && view->currentUser()->id() == view->user()->id())
            continue;
        auto followed = std::make_shared<Followed>();
        followed->view = view;
        followed->account = view->user()->account();
        followed->host = QString::fromLatin1(host->metaObject()->className());
        followed->playCount = view->playCount();
        m_followed.append(followed);
        Followed *f = followed.get();
        m_connections << connect(view->inStream(), &platform::net::NetStream::audioReceived, this,
                                 [this, f] { arrived(m_clock.elapsed(), f->lastSoundMs, f->soundGapMs, f->sounds); });
        // A view without a surface keeps a picture count of 0, and its picture gap grows with the
        // clock.
        if (platform::media::VideoSurface *surface = view->videoSurface())
            m_connections << connect(surface, &platform::media::VideoSurface::pictureShown, this, [this, f] {
                arrived(m_clock.elapsed(), f->lastPictureMs, f->pictureGapMs, f->pictures);
            });
    }
}

QJsonArray PlaybackWatch::report() const
{
    // Before the first `restart` the clock is invalid and the list empty, so the answer is an
    // empty array.
    const qint64 now = m_clock.isValid() ? m_clock.elapsed() : 0;
    QJsonArray answer;
    for (const auto &f : m_followed) {
        // The gap still open counts as well: a longest gap of 200 with the last picture at 900
        // reports 1100 at time 2000. A view destroyed meanwhile reports as restarted.
        answer.append(QJsonObject{{QStringLiteral("account"), f->account},
                                  {QStringLiteral("host"), f->host},
                                  {QStringLiteral("pictures"), f->pictures},
                                  {QStringLiteral("sounds"), f->sounds},
                                  {QStringLiteral("pictureGapMs"), double(std::max(f->pictureGapMs, now - f->lastPictureMs))},
                                  {QStringLiteral("soundGapMs"), double(std::max(f->soundGapMs, now - f->lastSoundMs))},
                                  {QStringLiteral("restarted"), !f->view || f->view->playCount() != f->playCount}});
    }
    return answer;
}
