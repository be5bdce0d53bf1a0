// What keeping the room costs the development server: one room of 30 clients (the presenter
// and 29 participants, each a scripted client over loopback), three whiteboards of N drawing
// calls each (6,000 by default, the most a board keeps), three uploaded files and 100 chat
// lines. Then the presenter sends chat lines and strokes, one at a time; for each line the time
// from its sending until the last of the 29 others has it, and the server thread's CPU per
// line and per stroke (press, move, release), its threads' (the journal's sync thread's too). The same room with keeping off (no state
// folder), with keeping on, and with keeping on over empty boards, so that what the drawing
// adds shows; the three take turns for --rounds rounds, and each figure is over all of them.
//
//   bench_keeping [--calls N] [--events N] [--rounds N] [--state-dir DIR]
//
// The server runs on a thread of its own, the clients on the main thread. --state-dir puts the
// state folder on another file system (a temporary folder by default).

#include "BenchSupport.h"
#include "BoardCalls.h"
#include "EventRecord.h"
#include "ScriptedPeer.h"

#include "DevServer.h"
#include "platform/net/SharedObject.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <QFile>

#include <unistd.h>
#include <memory>

using platform::Value;

namespace {

constexpr int kParticipants = 29;
const QString kRoom = QStringLiteral("1001");

QByteArray roomsJson()
{
    QJsonArray accounts{QJsonObject{{"id", "1"}, {"account", "teacher"}, {"password", "teacher-pass"}, {"name", "Teacher"},
                                    {"userType", "isServer"}, {"roomAdmin", 1}}};
    for (int i = 1; i <= kParticipants; ++i)
        accounts.append(QJsonObject{{"id", QString::number(100 + i)}, {"account", QStringLiteral("p%1").arg(i)},
                                    {"password", QStringLiteral("p%1-pass").arg(i)}, {"name", QStringLiteral("Participant %1").arg(i)},
                                    {"userType", "isUser"}});
    const QJsonArray rooms{QJsonObject{{"id", kRoom}, {"roomName", "Bench"}, {"roomMaxUsers", 40}}};
    return QJsonDocument(QJsonObject{{"rooms", rooms}, {"accounts", accounts}}).toJson();
}

// The CPU seconds of every thread of this process but the clients' (the main thread): the
// server's thread and the journal's sync thread.
double serverCpuSeconds()
{
    const QString main = QString::number(::getpid());
    const double tick = double(::sysconf(_SC_CLK_TCK));
    double seconds = 0;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (task == main)
            continue;
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            seconds += (fields.at(11).toDouble() + fields.at(12).toDouble()) / tick;
    }
    return seconds;
}

Value chatLine(int n)
{
    Value line = Value::object();
    line.set(QStringLiteral("messageType"), QStringLiteral("public"));
    line.set(QStringLiteral("content"), QStringLiteral("Line %1 of the class, as long as a sentence somebody types.").arg(n));
    return e2e::eventRecord("messageEvent", {{"message", line}});
}

// The development server on a thread of its own.
class ServerThread
{
public:
    explicit ServerThread(const QString &stateFolder)
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        run([&] {
            m_server = std::make_unique<devserver::DevServer>(QStringLiteral(CLASSROOM_ASSETS_DIR));
            QString error;
            if (!m_server->loadDirectoryJson(roomsJson(), &error) || (!stateFolder.isEmpty() && !m_server->useStateFolder(stateFolder, &error))
                || !m_server->start(0, 0, &error))
                std::fprintf(stderr, "bench_keeping: the server did not start: %s\n", qPrintable(error));
            m_web = m_server->webUrl();
            m_media = m_server->mediaAddress();
        });
    }
    ~ServerThread()
    {
        run([&] { m_server.reset(); });
        m_thread.quit();
        m_thread.wait();
    }
    void run(const std::function<void()> &work)
    {
        QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
    }
    QString web() const { return m_web; }
    QString media() const { return m_media; }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<devserver::DevServer> m_server;
    QString m_web;
    QString m_media;
};

// What one run measured, and its figures with the runs of the same mode added.
struct Samples
{
    std::vector<double> relayMs;
    double lineCpuSeconds = 0;
    double strokeCpuSeconds = 0;
    int lines = 0;
    int strokes = 0;

    void add(const Samples &other)
    {
        relayMs.insert(relayMs.end(), other.relayMs.begin(), other.relayMs.end());
        lineCpuSeconds += other.lineCpuSeconds;
        strokeCpuSeconds += other.strokeCpuSeconds;
        lines += other.lines;
        strokes += other.strokes;
    }
};

bool spin(const std::function<bool()> &done, int timeoutMs = 30000)
{
    return bench::spinUntil(done, timeoutMs, 0);
}

Samples measure(const QString &stateFolder, int callsPerBoard, int events)
{
    ServerThread server(stateFolder);
    std::vector<std::unique_ptr<ScriptedPeer>> peers;
    for (int i = 0; i <= kParticipants; ++i) {
        const QString account = i == 0 ? QStringLiteral("teacher") : QStringLiteral("p%1").arg(i);
        auto peer = std::make_unique<ScriptedPeer>(server.web());
        if (!peer->signIn(kRoom, account, account + QStringLiteral("-pass")))
            std::fprintf(stderr, "bench_keeping: %s cannot sign in\n", qPrintable(account));
        peer->join(server.media());
        spin([&] { return !peer->receivedOf(QStringLiteral("loadRoomDataEvent")).isEmpty(); });
        peers.push_back(std::move(peer));
    }
    ScriptedPeer &teacher = *peers.front();
    const QString id = teacher.userRecord().get(QStringLiteral("id")).toString();
    // Three boards, each drawn with its calls.
    for (int tab = 1; tab < 3; ++tab)
        teacher.send(e2e::eventRecord("addTabEvent", {{"wbCurrentTab", double(tab - 1)}}));
    int echoed = 0;
    QList<platform::net::SharedObject *> boards;
    for (int tab = 0; tab < 3; ++tab) {
        auto *board = platform::net::SharedObject::getRemote(QStringLiteral("soWhiteBoard_%1").arg(tab), teacher.chat().uri(), false, &teacher);
        QObject::connect(board, &platform::net::SharedObject::messageReceived, &teacher, [&](const QString &, const QList<Value> &) { ++echoed; });
        board->connect(&teacher.chat());
        spin([&] { return board->isConnected(); });
        boards << board;
    }
    const auto stroke = [&](platform::net::SharedObject *board, int x) {
        board->send(QStringLiteral("onDrawDown"), e2e::drawDown(id, x));
        board->send(QStringLiteral("onDrawMove"), e2e::drawMoveOrUp(id, x + 1));
        board->send(QStringLiteral("onDrawUp"), e2e::drawMoveOrUp(id, x + 2));
    };
    int sent = 0;
    for (platform::net::SharedObject *board : boards) {
        for (int x = 0; x < callsPerBoard / 3; ++x) {
            stroke(board, x);
            sent += 3;
            if (x % 200 == 199)
                spin([&] { return echoed >= sent; });
        }
    }
    spin([&] { return echoed >= sent; }, 120000);
    // Three files and the chat's 100 lines.
    QNetworkAccessManager http;
    for (int f = 0; f < 3; ++f) {
        QUrlQuery body;
        body.addQueryItem(QStringLiteral("bytes"), QString(200000, QLatin1Char(char('a' + f))));
        httpExchange(http, server.web() + QStringLiteral("run/?fileName=notes%1.pdf").arg(f), body, true);
    }
    const auto lineEverywhere = [&](int n) {
        std::vector<qsizetype> before;
        for (const auto &peer : peers)
            before.push_back(peer->received().size());
        teacher.send(chatLine(n));
        return [&, before] {
            for (size_t i = 1; i < peers.size(); ++i)
                if (peers[i]->received().size() <= before[i])
                    return false;
            return true;
        };
    };
    for (int n = 0; n < 100; ++n)
        spin(lineEverywhere(n));

    // Measured: lines one at a time, and strokes one at a time.
    std::vector<double> relayMs;
    const double lineCpuBefore = serverCpuSeconds();
    for (int n = 0; n < events; ++n) {
        QElapsedTimer clock;
        clock.start();
        spin(lineEverywhere(100 + n));
        relayMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const double lineCpu = serverCpuSeconds() - lineCpuBefore;
    const double strokeCpuBefore = serverCpuSeconds();
    for (int n = 0; n < events; ++n) {
        const int target = echoed + 3;
        stroke(boards.at(n % 3), n);
        spin([&] { return echoed >= target; });
    }
    const double strokeCpu = serverCpuSeconds() - strokeCpuBefore;
    for (auto &peer : peers)
        peer->chat().close();
    bench::spinFor(200);
    return {relayMs, lineCpu, strokeCpu, events, events};
}

void print(const char *what, const Samples &s)
{
    std::printf("%-26s relay median %6.3f ms  p99 %6.3f ms   server CPU per line %6.0f us  per stroke %6.0f us\n", what,
                bench::median(s.relayMs), bench::percentile(s.relayMs, 0.99), s.lineCpuSeconds / std::max(1, s.lines) * 1e6,
                s.strokeCpuSeconds / std::max(1, s.strokes) * 1e6);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int calls = bench::option(args, QStringLiteral("calls"), QStringLiteral("6000")).toInt();
    const int events = std::max(1, bench::option(args, QStringLiteral("events"), QStringLiteral("400")).toInt());
    const int rounds = std::max(1, bench::option(args, QStringLiteral("rounds"), QStringLiteral("3")).toInt());
    const QString stateRoot = bench::option(args, QStringLiteral("state-dir"), QString());
    std::printf("room of %d clients, 3 boards of %d drawing calls, 3 files, 100 chat lines; %d rounds of %d lines and %d "
                "strokes measured\n", kParticipants + 1, calls, rounds, events, events);
    // The modes take turns, so that the machine's ups and downs fall on all three alike.
    QTemporaryDir folder(stateRoot.isEmpty() ? QDir::tempPath() + QStringLiteral("/bench-keeping-XXXXXX")
                                             : stateRoot + QStringLiteral("/bench-keeping-XXXXXX"));
    Samples off;
    Samples on;
    Samples empty;
    for (int round = 0; round < rounds; ++round) {
        off.add(measure(QString(), calls, events));
        on.add(measure(folder.filePath(QStringLiteral("full-%1").arg(round)), calls, events));
        empty.add(measure(folder.filePath(QStringLiteral("empty-%1").arg(round)), 0, events));
    }
    print("keeping off", off);
    print("keeping on", on);
    print("keeping on, empty boards", empty);
    const double offP99 = bench::percentile(off.relayMs, 0.99);
    std::printf("p99 relay, keeping on / off: %.2f; full boards / empty boards: %.2f\n",
                offP99 > 0 ? bench::percentile(on.relayMs, 0.99) / offP99 : 0.0,
                bench::percentile(on.relayMs, 0.99) / std::max(1e-9, bench::percentile(empty.relayMs, 0.99)));
    return 0;
}
