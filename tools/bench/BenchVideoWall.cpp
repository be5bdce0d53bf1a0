// CPU and peak memory of the whole client while a 25-cell video wall plays 25 live streams:
// builds the room model and the wall area offscreen, dressed by the program's style sheet, puts 25 participants on the wall, lets
// every cell play its participant's stream from the media server for the given time, then
// prints the process's CPU seconds, its peak resident memory, the window's painting passes and the
// pictures each cell showed.
//
//   bench_video_wall rtmp://host:port/app seconds
//
// The streams are named as the client names them: "web" + "u<k>" + "_12" for k = 1..25.
// tools/bench/video-wall starts nginx-rtmp with 25 such live streams, runs this and the ffmpeg
// command line decoding the same 25 streams to a null sink, and prints both (the decode floor).

#include "BenchSupport.h"

#include "model/QvliveModelLocator.h"
#include "platform/media/StreamPlayer.h"
#include "platform/media/VideoSurface.h"
#include "platform/net/NetConnection.h"
#include "platform/net/NetStream.h"
#include "skins/AppStyleSheet.h"
#include "video/UIVideoListItem.h"
#include "video/VideoView.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "video/layout/VideoLayoutGrid.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

// Counts the painting passes of the window it watches.
struct PaintingPasses : QObject
{
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::UpdateRequest ? 1 : 0;
        return false;
    }
};

long benchPeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_video_wall rtmp://host:port/app seconds\n");
        return 2;
    }
    const QString url = QString::fromLocal8Bit(argv[1]);
    const int seconds = QString::fromLocal8Bit(argv[2]).toInt();
    // The cells as the program draws them: its style sheet gives the names their outline.
    AppStyleSheet::registerOnce(app);

    auto *model = QvliveModelLocator::getInstance();
    model->setWebName(QStringLiteral("web"));
    auto room = std::make_shared<Room>();
    room->setRoomMode(2);
    room->setVideosLayout(QStringLiteral("25"));
    model->setCurrentRoom(room);
    auto self = std::make_shared<User>();
    self->setId(QStringLiteral("viewer"));
    self->setUserType(QStringLiteral("isUser"));
    model->setCurrentUser(self);
    model->setRoomWidth(322 + 1280);
    model->setRoomHeight(66 + 720);

    // nginx-rtmp plays one stream per connection (it gives every stream the id 1), so each cell
    // plays over a connection of its own here; a classroom server carries them all on one.
    QList<qvlive::NetConnectionPtr> connections;
    for (int k = 0; k < 25; ++k) {
        connections << std::make_shared<platform::net::NetConnection>();
        connections.last()->connect(url);
    }
    QElapsedTimer waited;
    waited.start();
    const auto allConnected = [&connections] {
        return std::all_of(connections.cbegin(), connections.cend(), [](const auto &c) { return c->isConnected(); });
    };
    while (!allConnected() && waited.elapsed() < 10000)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!allConnected()) {
        std::fprintf(stderr, "cannot connect to %s\n", qPrintable(url));
        return 1;
    }
    model->setVideoNetConnection(connections.first());

    QList<platform::Value> users;
    for (int k = 1; k <= 25; ++k) {
        auto user = std::make_shared<User>();
        user->setId(QStringLiteral("u%1").arg(k));
        user->setName(QStringLiteral("Student %1").arg(k));
        user->setUserType(QStringLiteral("isUser"));
        user->setVideoIndex(k);
        user->setPollingTime(QStringLiteral("0"));
        user->setVideoID(QStringLiteral("12"));
        users << user->toEventValue();
    }
    model->videoList()->setItems(users);

    const double cpuBefore = bench::processCpuSeconds();
    UIVideosLayoutArea wall;
    wall.resize(1280, 720);
    wall.show();
    wall.changeVideosLayout();
    for (int k = 1; k <= 25; ++k) {
        UIVideoListItem *cell = wall.selectedLayout()->getUIVideoListItem(k);
        cell->minVideo()->setNetConnection(connections[k - 1]);
        cell->playVideo(true);
    }
    PaintingPasses passes;
    wall.installEventFilter(&passes);
    // Media messages each cell's stream receives.
    QList<int> received(25, 0);
    for (int k = 1; k <= 25; ++k)
        if (auto *stream = wall.selectedLayout()->getUIVideoListItem(k)->minVideo()->inStream())
            QObject::connect(stream, &platform::net::NetStream::videoReceived, &app,
                             [&received, k](quint32, const QByteArray &) { ++received[k - 1]; });
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    app.exec();
    const double cpu = bench::processCpuSeconds() - cpuBefore;

    VideoLayoutGrid &layout = *wall.selectedLayout();
    int playing = 0;
    QStringList pictures;
    for (int k = 1; k <= layout.NUM(); ++k) {
        const auto *surface = layout.getUIVideoListItem(k)->minVideo()->videoSurface();
        const int shown = surface ? surface->picturesShown() : 0;
        playing += shown > 0 ? 1 : 0;
        pictures << QString::number(shown);
    }
    QStringList messages;
    for (int count : received)
        messages << QString::number(count);
    std::printf("video messages per cell: %s\n", qPrintable(messages.join(QLatin1Char(' '))));
    std::printf("cells showing pictures: %d of %d\npictures per cell: %s\n", playing, layout.NUM(),
                qPrintable(pictures.join(QLatin1Char(' '))));
    std::printf("painting passes of the window: %d (%.1f a second)\n", passes.count, double(passes.count) / seconds);
    std::printf("client CPU: %.2f s in %d s (%.2f cores)\npeak memory: %ld MB\n", cpu, seconds, cpu / seconds,
                benchPeakKb() / 1024);
    wall.removeAllVideosUser();
    return 0;
}
