// The development classroom server: the web application and the media server on loopback, with
// the rooms and accounts of a small file. Prints its addresses and runs until it is stopped.
#include "DevServer.h"
#include "DevWebApplication.h"
#include "RoomApplication.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTextStream>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Written to by the signal handler, read on the event loop: a stop asked for with SIGTERM or
// SIGINT ends the event loop, so that the server writes its last snapshot on the way out.
int stopSignal[2] = {-1, -1};

// Runs in signal context, where Qt must not be called, so it makes only a write(), which is
// allowed there. The byte's value does not matter: its arrival wakes the notifier on the other end
// of the pair.
void askToStop(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopSignal[0], &byte, 1);
}

} // namespace

// Reads the options, loads the rooms, opens the state folder, applies the settings and only then
// starts the server, so that no client meets it half configured. The exit code tells what failed:
// 2 for a rooms file, state folder or number that cannot be used, 1 when the server cannot start
// or the client's configuration cannot be written.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Must come before the state option is declared: its default folder, AppLocalDataLocation, is
    // built from the application's name.
    QCoreApplication::setApplicationName(QStringLiteral("classroom-devserver"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Development classroom server: web application and media server on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption assets(QStringLiteral("assets"), QStringLiteral("Folder with webConfig.xml and lang/."),
                                    QStringLiteral("dir"), QStringLiteral(CLASSROOM_ASSETS_DIR));
    // Has no default here, because the fallback depends on the assets folder, which is known only
    // after parsing.
    const QCommandLineOption rooms(QStringLiteral("rooms"), QStringLiteral("Rooms and accounts file (JSON)."),
                                   QStringLiteral("file"));
    const QCommandLineOption httpPort(QStringLiteral("http-port"), QStringLiteral("Web application port (0: free)."),
                                      QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption mediaPort(QStringLiteral("media-port"), QStringLiteral("Media server port (0: free)."),
                                       QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption tunnel(QStringLiteral("rtmpt"), QStringLiteral("Hand out the media server's RTMPT address."));
    const QCommandLineOption configOut(QStringLiteral("write-config"),
                                       QStringLiteral("Write the client's webConfig.xml for this server into a folder."),
                                       QStringLiteral("dir"));
    const QCommandLineOption state(QStringLiteral("state"),
                                   QStringLiteral("Folder of what outlives a restart: the session-key secret and the rooms' state."),
                                   QStringLiteral("dir"),
                                   QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    const QCommandLineOption relayAsSent(QStringLiteral("relay-as-sent"),
                                         QStringLiteral("Relay management events as the clients send them: the sender's "
                                                        "right is checked, but no operator fields are stamped."));
    // The default is the server's own constant turned into text, so a run without the option takes
    // the same path, check included, as one that names a value.
    const QCommandLineOption pingAfter(QStringLiteral("ping-after"),
                                       QStringLiteral("Milliseconds without a byte from a client before it is pinged."),
                                       QStringLiteral("ms"), QString::number(devserver::DevServer::kLiveness.silenceMs));
    const QCommandLineOption pingTimeout(QStringLiteral("ping-timeout"),
                                         QStringLiteral("Milliseconds a ping waits for an answer before the client is dropped."),
                                         QStringLiteral("ms"), QString::number(devserver::DevServer::kLiveness.answerMs));
    const QCommandLineOption cellGrace(QStringLiteral("cell-grace"),
                                       QStringLiteral("Milliseconds after a restart that a kept stage or wall cell waits for "
                                                      "its occupant before it is freed."),
                                       QStringLiteral("ms"), QString::number(devserver::RoomApplication::kRestoredCellGraceMs));
    const QCommandLineOption testControl(QStringLiteral("test-control"),
                                         QStringLiteral("Take test commands on standard input: \"drop ACCOUNT\" ends every "
                                                        "media connection of the account at once; \"state ROOM\" prints the room as the server keeps "
                                                        "it, as one line of JSON after \"state \"; \"chatBan ROOM ACCOUNT 1\" (0) "
                                                        "bans (allows) the account's chat in the room."));
    parser.addOptions({assets, rooms, httpPort, mediaPort, tunnel, configOut, state, relayAsSent, pingAfter, pingTimeout,
                       cellGrace, testControl});
    // Ends the process itself after --help or an unknown option, so the code below sees only
    // options that were parsed.
    parser.process(app);

    const QString assetsDir = parser.value(assets);
    // Declared after the application object and so destroyed before it: the server's destructor
    // still runs with a QCoreApplication in place.
    devserver::DevServer server(assetsDir);
    QString error;
    const QString roomsFile = parser.isSet(rooms) ? parser.value(rooms) : QDir(assetsDir).filePath(QStringLiteral("devserver.json"));
    if (!server.loadDirectory(roomsFile, &error)) {
        QTextStream(stderr) << "classroom-devserver: " << roomsFile << ": " << error << '\n';
        return 2;
    }
    if (!server.useStateFolder(parser.value(state), &error)) {
        QTextStream(stderr) << "classroom-devserver: " << error << '\n';
        return 2;
    }
    server.setTunnel(parser.isSet(tunnel));
    server.setRelayAsSent(parser.isSet(relayAsSent));
    const int silenceMs = parser.value(pingAfter).toInt();
    const int answerMs = parser.value(pingTimeout).toInt();
    // toInt() gives 0 for text that is no number, so this one test turns away "abc", "0" and "-5"
    // alike.
    if (silenceMs <= 0 || answerMs <= 0) {
        QTextStream(stderr) << "classroom-devserver: --ping-after and --ping-timeout take a number of milliseconds above 0\n";
        return 2;
    }
    server.setLiveness({silenceMs, answerMs});
    const int graceMs = parser.value(cellGrace).toInt();
    if (graceMs <= 0) {
        QTextStream(stderr) << "classroom-devserver: --cell-grace takes a number of milliseconds above 0\n";
        return 2;
    }
    server.setRestoredCellGrace(graceMs);
    if (!server.start(quint16(parser.value(httpPort).toUInt()), quint16(parser.value(mediaPort).toUInt()), &error)) {
        QTextStream(stderr) << "classroom-devserver: " << error << '\n';
        return 1;
    }
    // Comes after the start because with port 0 the system picks the ports, and they are known
    // only once the server listens.
    if (parser.isSet(configOut)) {
        // QSaveFile collects the bytes in a temporary file and puts it in place at commit(), so a
        // failed write leaves an earlier webConfig.xml as it was. The folder must already exist,
        // as it is not created here.
        QSaveFile file(QDir(parser.value(configOut)).filePath(QStringLiteral("webConfig.xml")));
        if (!file.open(QIODevice::WriteOnly) || file.write(server.web().webConfig()) < 0 || !file.commit()) {
            QTextStream(stderr) << "classroom-devserver: cannot write the configuration into " << parser.value(configOut) << '\n';
            return 1;
        }
    }
    QTextStream out(stdout);
    out << "web " << server.webUrl() << '\n' << "media " << server.mediaAddress() << '\n';
    // Without the flush the addresses could stay in the stream's buffer while the event loop runs,
    // and a program waiting for them on a pipe would not get them.
    out.flush();
    QFile input;
    // The file object is declared outside the condition because the command handler uses it by
    // reference for as long as the event loop runs.
    if (parser.isSet(testControl) && input.open(stdin, QIODevice::ReadOnly)) {
        auto *commands = new QSocketNotifier(input.handle(), QSocketNotifier::Read, &app);
        QObject::connect(commands, &QSocketNotifier::activated, &app, [&] {
            const QByteArray line = input.readLine();
            if (line.isEmpty()) {
                // A blank line still holds its line break, so an empty result means the end. A
                // descriptor at its end stays readable, and a notifier left on would fire again
                // and again.
                commands->setEnabled(false);    // the end of the input: nothing more will come
                return;
            }
            // Splits at every single space, so the word counts below are exact: "drop anna" gives
            // 2 words and is carried out, while two spaces between them give 3 and the line is
            // ignored without an answer.
            const QList<QByteArray> words = line.trimmed().split(' ');
            if (words.value(0) == "drop" && words.size() == 2) {
                const QString account = QString::fromUtf8(words.at(1));
                out << "dropped " << account << ' ' << server.dropConnections(account) << '\n';
                out.flush();
            }
            if (words.value(0) == "chatBan" && words.size() == 4) {
                const QString account = QString::fromUtf8(words.at(2));
                // Only the word "1" passes true; any other last word passes false.
                const int listed = server.limitChat(QString::fromUtf8(words.at(1)), account, words.at(3) == "1");
                out << "chatBan " << account << ' ' << listed << '\n';
                out.flush();
            }
            if (words.value(0) == "state" && words.size() == 2) {
                const QString roomId = QString::fromUtf8(words.at(1));
                // When there is no room application the answer still comes, with nothing but the
                // room's id in it, so whoever sent the command is not left waiting. The compact
                // form keeps the JSON on a single line.
                const QJsonObject room = server.rooms() ? server.rooms()->testState(roomId) : QJsonObject{{QStringLiteral("roomId"), roomId}};
                out << "state " << QString::fromUtf8(QJsonDocument(room).toJson(QJsonDocument::Compact)) << '\n';
                out.flush();
            }
        });
    }
    // The pair is made before the handlers are installed, so askToStop never writes to descriptor
    // -1. If it cannot be made, both signals keep the system's default action and end the process
    // without passing through quit().
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, stopSignal) == 0) {
        auto *stop = new QSocketNotifier(stopSignal[1], QSocketNotifier::Read, &app);
        QObject::connect(stop, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
        // From here on a signal that arrives before exec() is not lost: its byte waits in the
        // socket until the event loop starts and finds it.
        std::signal(SIGTERM, askToStop);
        std::signal(SIGINT, askToStop);
    }
    // quit() makes this return, and leaving main then destroys the server in the ordinary way,
    // which a process killed by the signal itself would skip.
    return app.exec();
}
