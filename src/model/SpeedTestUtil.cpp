/*
 * Measures the room's lines one after another by downloading a picture from each line's host for a
 * fixed time. speedTest starts the download and a timer, tick samples the bytes received, and
 * finishLine stores the result and calls speedTest for the next index. After the last line
 * markFastest flags the best one and finished is emitted. Results are kept in the model's line
 * list, which is fetched anew at each step, while the index, address and samples of the current
 * line are members, so only one line can be under test at a time.
 */
#include "model/SpeedTestUtil.h"
#include "platform/http/HttpRequest.h"

#include "common/UIText.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/Timer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <cmath>

namespace {
// Ten ticks of 300 ms give each line about three seconds, even when its picture arrives sooner.
constexpr int kTicks = 10;
constexpr int kTickMs = 300;

// Null when the model has no list. The pointer does not keep the list alive, so it is fetched per
// method and not stored across ticks.
qvlive::ValueList *lines()
{
    const qvlive::ListPtr list = QvliveModelLocator::getInstance()->lineList();
    return list.get();
}
} // namespace

SpeedTestUtil::SpeedTestUtil(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

SpeedTestUtil::~SpeedTestUtil()
{
    if (m_myLoad)
        m_myLoad->abort();
}

QUrl SpeedTestUtil::testUrl(const QString &rtmp, int port)
{
    // The host comes from parsing the address, so an address without a port or with a path
    // still names the right machine.
    const QString host = QUrl(rtmp).host();
    // The empty address is invalid, so speedTest sends no request; the line still runs through its
    // ticks and ends without a speed.
    if (host.isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPort(port);
    url.setPath(QStringLiteral("/speedTest.jpg"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("rnd"), platform::http::HttpRequest::randomValue());
    url.setQuery(query);
    return url;
}

qint64 SpeedTestUtil::kilobytes(double average)
{
    // An average of 1000000 gives 97 here and 0.7 in megabits, since both round down, the latter
    // to a tenth.
    const double kb = std::floor(average / 10 / 1024);
    return std::isfinite(kb) ? qint64(kb) : 0;
}

double SpeedTestUtil::megabits(double average)
{
    const double tenths = std::floor(average / 10 / 1024 / 1024 * 8 * 10);
    return std::isfinite(tenths) ? tenths / 10 : 0;
}

void SpeedTestUtil::setSpeed(const QString &rtmp, const QString &speed, double bytesLoaded)
{
    qvlive::ValueList *list = lines();
    if (!list)
        return;
    for (int i = 0; i < list->size(); ++i) {
        platform::Value line = list->at(i);
        // Lines are matched by address and the search stops at the first match, so a second line
        // with the same address is not updated by this call.
        if (line[QStringLiteral("rtmp")].stringOr() != rtmp)
            continue;
        line.set(QStringLiteral("speed"), speed);
        line.set(QStringLiteral("bytesLoaded"), bytesLoaded);
        list->replace(i, line);
        return;
    }
}

void SpeedTestUtil::speedTest(int index)
{
    m_num = index;
    m_bytesLoadedArray.clear();
    m_myBytesLoaded = 0;
    qvlive::ValueList *list = lines();
    // Also ends the run when the list is missing or empty, so finished is emitted even if nothing
    // was tested.
    if (!list || list->size() < index + 1) {
        QvliveModelLocator::getInstance()->setSpeedTestTip(QStringLiteral(""));
        emit finished();
        return;
    }
    m_rtmp = list->at(m_num)[QStringLiteral("rtmp")].stringOr();
    const QUrl url = testUrl(m_rtmp, m_port);
    if (url.isValid()) {
        QNetworkRequest request(url);
        // Redirects are not followed, so the bytes counted come from the line's own host.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        m_myLoad = m_network->get(request);
        // The picture is only counted, never kept.
        connect(m_myLoad, &QNetworkReply::readyRead, this, [reply = m_myLoad.data()] { reply->readAll(); });
        // `received` is the running total of this download, not the amount since the last report,
        // so it replaces the stored value.
        connect(m_myLoad, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
            m_myBytesLoaded = double(received);
            emit bytesReceived(received);
        });
    }
    m_timer = std::make_unique<platform::device::Timer>(kTickMs, false);
    connect(m_timer.get(), &platform::device::Timer::timeout, this, &SpeedTestUtil::tick);
    m_timer->start();
}

void SpeedTestUtil::tick()
{
    // Ticks before the first byte add no sample and do not lower the average. Samples are running
    // totals: 100, 200 and 300 average to 200.
    if (m_myBytesLoaded > 0)
        m_bytesLoadedArray.append(m_myBytesLoaded);
    if (m_timer && m_timer->currentCount() >= kTicks) {
        m_timer->stop();
        // The timer is still emitting the signal that led here, so it is deleted later from the
        // event loop. Releasing it first also matters because finishLine may put the next line's
        // timer into m_timer.
        m_timer.release()->deleteLater();
        finishLine();
    }
}

void SpeedTestUtil::finishLine()
{
    double sum = 0;
    for (double bytes : m_bytesLoadedArray)
        sum += bytes;
    // A line that received nothing keeps its entry unchanged, and the division below never sees an
    // empty sample list.
    if (sum > 0) {
        const double avg = sum / m_bytesLoadedArray.size();
        m_speed = UIText::get(QStringLiteral("UIManageRoomWin_Network"),
                              {QString::number(kilobytes(avg)), QString::number(megabits(avg))});
        setSpeed(m_rtmp, m_speed, avg);
    }
    if (m_myLoad) {
        // Disconnected before the abort, so that no late progress report of this line is counted
        // for the next one.
        m_myLoad->disconnect(this);
        m_myLoad->abort();
        m_myLoad->deleteLater();
    }
    qvlive::ValueList *list = lines();
    if (list && list->size() > m_num + 1) {
        // Not a deep recursion: speedTest returns once its timer is started, and the next
        // finishLine comes from a later tick.
        speedTest(m_num + 1);
        return;
    }
    QvliveModelLocator::getInstance()->setSpeedTestTip(QStringLiteral(""));
    markFastest();
    emit finished();
}

void SpeedTestUtil::markFastest()
{
    qvlive::ValueList *list = lines();
    if (!list)
        return;
    double best = 0;
    int at = 0;
    for (int i = 0; i < list->size(); ++i) {
        const double bytes = list->at(i)[QStringLiteral("bytesLoaded")].numberOr(0);
        // While nothing has been measured, the current line is taken, whatever its count. For 0,
        // 300, 500, 500 the choice ends at index 2, as a tie keeps the earlier line.
        if (best == 0) {
            best = bytes;
            at = i;
        } else if (best > 0 && bytes > 0 && bytes > best) {
            best = bytes;
            at = i;
        }
    }
    // When no line received any bytes, none is flagged.
    if (best > 0) {
        platform::Value line = list->at(at);
        line.set(QStringLiteral("flag"), 1);
        list->replace(at, line);
    }
}
