// CPU of the whole client while the handwriting area plays one pad: builds the room model and
// the handwriting area offscreen at the room's pad size, lets the presenter's pad play his
// handwriting stream from the media server for the given time, then prints the process's CPU
// seconds and the pictures the pad showed. With "effect" as the third argument the glow is put
// on as a graphics effect over the pads (as the area once did) in place of the glow frame, so
// that both ways can be measured with one program.
//
//   bench_handwrite rtmp://host:port/app seconds [effect]
//
// The stream is named as the client names the presenter's pad: "hw_web" + "u1" + "_1".
// tools/bench/handwrite starts nginx-rtmp with that live stream and runs this both ways.

#include "common/GlowFrame.h"
#include "model/QvliveModelLocator.h"
#include "platform/media/VideoSurface.h"
#include "platform/net/NetConnection.h"
#include "view/share/UIHandwrite.h"
#include "view/share/UIHandwriteVideo.h"
#include "vo/Room.h"
#include "vo/User.h"

#include "BenchSupport.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_handwrite rtmp://host:port/app seconds [effect]\n");
        return 2;
    }
    const QString url = QString::fromLocal8Bit(argv[1]);
    const int seconds = QString::fromLocal8Bit(argv[2]).toInt();
    const bool effect = argc > 3 && QByteArray(argv[3]) == "effect";

    auto *model = QvliveModelLocator::getInstance();
    model->setWebName(QStringLiteral("web"));
    model->setCamHWWidth(640);
    model->setCamHWHeight(480);
    model->setCamHWMinWidth(160);
    model->setCamHWMinHeight(120);
    model->setCurrentRoom(std::make_shared<Room>());
    auto self = std::make_shared<User>();
    self->setId(QStringLiteral("viewer"));
    self->setUserType(QStringLiteral("isUser"));
    model->setCurrentUser(self);

    auto connection = std::make_shared<platform::net::NetConnection>();
    connection->connect(url);
    if (!bench::spinUntil([&] { return connection->isConnected(); }, 10000, 0)) {
        std::fprintf(stderr, "cannot connect to %s\n", qPrintable(url));
        return 1;
    }
    model->setVideoNetConnection(connection);

    QWidget panel;
    panel.resize(900, 640);
    auto *area = new UIHandwrite(&panel);
    panel.show();
    auto presenter = std::make_shared<User>();
    presenter->setId(QStringLiteral("u1"));
    presenter->setName(QStringLiteral("Teacher"));
    presenter->setUserType(QStringLiteral("isServer"));
    presenter->setVideoID(QStringLiteral("1"));
    model->setCurrentServerHandwrite(presenter);
    if (effect) {
        area->glow()->setActive(false);
        area->handwriteCanvas()->setGraphicsEffect(QvliveModelLocator::getBitmapFilter());
    }

    // The play request goes out two seconds after the start; the count starts with the pictures.
    const auto *pad = area->serverHandwriteView();
    if (!bench::spinUntil([&] { return pad->surface() && pad->surface()->picturesShown() > 0; }, 15000, 0)) {
        std::fprintf(stderr, "the pad shows no picture\n");
        return 1;
    }
    const int picturesBefore = pad->surface()->picturesShown();
    const double cpuBefore = bench::processCpuSeconds();
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    app.exec();
    const double cpu = bench::processCpuSeconds() - cpuBefore;
    const int pictures = pad->surface()->picturesShown() - picturesBefore;
    std::printf("glow: %s\npictures shown: %d in %d s\nclient CPU: %.2f s in %d s (%.3f cores)\n",
                effect ? "graphics effect over the pads" : "glow frame around the pads", pictures, seconds, cpu,
                seconds, cpu / seconds);
    return 0;
}
