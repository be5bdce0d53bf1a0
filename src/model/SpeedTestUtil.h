#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
namespace platform::device {
class Timer;
}

// Measures, one line after the other, how fast each media-server line of the room's line list
// delivers data: for 3 seconds it downloads the test picture from the line's host on port 5080,
// averages the byte counts seen at ten 300 ms ticks, writes a readable speed text and that
// figure into the line record, and goes on; after the last line it marks the fastest line and
// clears the room model's "test running" text.
class SpeedTestUtil : public QObject
{
    Q_OBJECT
public:
    explicit SpeedTestUtil(QObject *parent = nullptr);
    ~SpeedTestUtil() override;

    void speedTest(int index);

    // The test address of a line: its host (from a URL parse of the line's address) on the
    // given port, path /speedTest.jpg, a fresh rnd value. Invalid when the address names no host.
    static QUrl testUrl(const QString &rtmp, int port = 5080);
    // kb = floor(avg / 10 / 1024); mbit = floor(avg / 10 / 1024 / 1024 * 8 * 10) / 10.
    static qint64 kilobytes(double average);
    static double megabits(double average);
    // Writes speed and figure into the first line whose address is `rtmp`.
    static void setSpeed(const QString &rtmp, const QString &speed, double bytesLoaded);

    // The port the test pictures are fetched from (tests use a local server).
    void setPort(int port) { m_port = port; }
    int num() const { return m_num; }

Q_SIGNALS:
    void bytesReceived(qint64 total);
    void finished();

private:
    void tick();
    void finishLine();
    void markFastest();

    int m_num = 0;
    QString m_rtmp;
    QString m_speed;
    double m_myBytesLoaded = 0;
    QList<double> m_bytesLoadedArray;
    int m_port = 5080;
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_myLoad;
    std::unique_ptr<platform::device::Timer> m_timer;
};
