// What two idle classroom clients cost: the development server and two client processes, the
// presenter "teacher" and the participant "alice" (synthetic camera and microphone, as the
// end-to-end tests start them), enter room 1001; once the presenter's camera shows in both
// presenter areas, nobody does anything for the measured time. Prints, for each client and each
// measured window, its CPU as a share of one core and its wake-ups per second (voluntary and
// involuntary context switches, of its interface thread and of all its threads), then the
// quietest window of each.
//
//   bench_idle_room [--display :N] [--mode discussion|videos] [seconds, default 30] [windows, default 3]
//
// Offscreen by default; with --display the clients draw on that X display. The room stays in
// teaching mode unless --mode has the presenter pick the 4-cell stage (discussion) or the 4-cell
// video wall (videos) from his panel's mode menus first; on the wall he then invites the
// participant from the wall's picker, so that her camera plays in a cell of both walls. The
// presenter also encodes and sends its camera and microphone, the participant decodes them.

#include "BenchSupport.h"
#include "ClientProcess.h"
#include "DevServerProcess.h"
#include "TestPattern.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

namespace {

// A process's CPU time and context switches so far.
struct Usage
{
    double cpuSeconds = 0;
    qint64 mainSwitches = 0;
    qint64 allSwitches = 0;
};

qint64 switchesOf(const QString &statusFile)
{
    QFile file(statusFile);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qint64 sum = 0;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
            sum += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    return sum;
}

Usage usageOf(qint64 pid)
{
    Usage usage;
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    QFile stat(proc + QStringLiteral("/stat"));
    if (stat.open(QIODevice::ReadOnly)) {
        // The fields after the command name, which may hold spaces: utime and stime are the
        // 14th and 15th of the whole line.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            usage.cpuSeconds = double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
    }
    // A process's own status counts its first thread only: the interface thread.
    usage.mainSwitches = switchesOf(proc + QStringLiteral("/status"));
    for (const QString &task : QDir(proc + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        usage.allSwitches += switchesOf(proc + QStringLiteral("/task/") + task + QStringLiteral("/status"));
    return usage;
}

struct Window
{
    double corePercent;
    double mainWakeups;
    double allWakeups;
};

Window between(const Usage &before, const Usage &after, double seconds)
{
    return {100 * (after.cpuSeconds - before.cpuSeconds) / seconds,
            double(after.mainSwitches - before.mainSwitches) / seconds,
            double(after.allSwitches - before.allSwitches) / seconds};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QProcessEnvironment display;
    QString mode = QStringLiteral("teaching");
    while (arguments.size() >= 2 && arguments.first().startsWith(QLatin1String("--"))) {
        if (arguments.first() == QLatin1String("--display")) {
            display.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            display.insert(QStringLiteral("DISPLAY"), arguments.at(1));
        } else if (arguments.first() == QLatin1String("--mode")) {
            mode = arguments.at(1);
        } else {
            break;
        }
        arguments = arguments.mid(2);
    }
    // The mode menu's button and row that enter the mode, and the room mode it is.
    struct ModePick
    {
        const char *button;
        const char *row;
        int roomMode;
    };
    const std::map<QString, ModePick> picks = {{QStringLiteral("discussion"), {"dmButton", "vl4Box", 1}},
                                               {QStringLiteral("videos"), {"vmBox", "vl4Box", 2}}};
    const int seconds = arguments.value(0, QStringLiteral("30")).toInt();
    const int windows = arguments.value(1, QStringLiteral("3")).toInt();
    if (seconds <= 0 || windows <= 0 || (mode != QLatin1String("teaching") && !picks.count(mode))) {
        std::fprintf(stderr, "usage: bench_idle_room [--display :N] [--mode discussion|videos] [seconds] [windows]\n");
        return 2;
    }

    QTemporaryDir folder;
    DevServerProcess server(QDir(folder.path()).filePath(QStringLiteral("server")));
    if (!server.start()) {
        std::fprintf(stderr, "the development server did not start\n%s\n", server.log().constData());
        return 1;
    }
    const QStringList accounts = {QStringLiteral("teacher"), QStringLiteral("alice")};
    std::vector<std::unique_ptr<ClientProcess>> clients;
    for (const QString &account : accounts) {
        clients.push_back(std::make_unique<ClientProcess>(
            QDir(folder.path()).filePath(QStringLiteral("profiles/") + account), server.clientAssets()));
        const QString link =
            QStringLiteral("classroom://enter?roomID=1001&account=%1&password=%1-pass").arg(account);
        if (!clients.back()->start(link, {}, display) || !clients.back()->waitInRoom()) {
            std::fprintf(stderr, "%s did not enter the room\n%s\n", qPrintable(account),
                         clients.back()->output().constData());
            return 1;
        }
    }
    for (size_t k = 0; k < clients.size(); ++k) {
        ClientProcess &client = *clients[k];
        const bool listed = client.waitFor([](const QJsonObject &state) {
            return state.value(QStringLiteral("users")).toArray().size() == 2;
        });
        const bool cameraShown =
            bench::spinUntil([&] { return e2e::showsTestPattern(client.grab(QStringLiteral("UIVideo"))); }, 60000, 200);
        if (!listed || !cameraShown) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(accounts[int(k)]),
                         listed ? "the presenter's camera never showed" : "the other client was never listed");
            return 1;
        }
    }
    if (const auto pick = picks.find(mode); pick != picks.end()) {
        ClientProcess &presenter = *clients.front();
        const auto inMode = [&](const QJsonObject &state) {
            return state.value(QStringLiteral("roomMode")).toInt() == pick->second.roomMode;
        };
        const bool picked =
            presenter.click(QStringLiteral("UIRight"), 0, QString::fromLatin1(pick->second.button)) &&
            presenter.clickOnceReachable(QStringLiteral("UIVideoLayoutMenu"), 0, QString::fromLatin1(pick->second.row));
        if (!picked || !presenter.waitFor(inMode) || !clients.back()->waitFor(inMode)) {
            std::fprintf(stderr, "the room never entered %s mode\n", qPrintable(mode));
            return 1;
        }
    }
    if (mode == QLatin1String("videos")) {
        // The participant (id 11) on the wall, ticked in the wall's picker.
        ClientProcess &presenter = *clients.front();
        const bool invited = presenter.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxInvite"))
            && presenter.waitFor([&](const QJsonObject &) {
                   return bool(presenter.click(QStringLiteral("UIUsersListWin"), 0, QStringLiteral("usersWinItem_11/cbID")));
               })
            && presenter.click(QStringLiteral("UIUsersListWin"), 0, QStringLiteral("closeBox"));
        // Her cell is the wall's first.
        const auto playsOnWall = [](ClientProcess &client) {
            return bench::spinUntil(
                [&] { return e2e::showsTestPattern(client.grab(QStringLiteral("UIVideoListItem"), 0)); }, 60000, 200);
        };
        if (!invited || !playsOnWall(presenter) || !playsOnWall(*clients.back())) {
            std::fprintf(stderr, "the participant's camera never played on the wall\n");
            return 1;
        }
    }
    // The streams start and the first pictures arrive before anything is measured; from here on
    // the bench itself only sleeps.
    std::this_thread::sleep_for(std::chrono::seconds(5));

    const QString where = display.isEmpty() ? QStringLiteral("offscreen")
                                            : QStringLiteral("X display ") + display.value(QStringLiteral("DISPLAY"));
    std::printf("idle room in %s mode, %d s windows, %s:\n", qPrintable(mode), seconds, qPrintable(where));
    std::vector<std::vector<Window>> measured(clients.size());
    for (int w = 0; w < windows; ++w) {
        std::vector<Usage> before;
        for (const auto &client : clients)
            before.push_back(usageOf(client->processId()));
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        for (size_t k = 0; k < clients.size(); ++k) {
            if (!clients[k]->running()) {
                std::fprintf(stderr, "%s ended\n%s\n", qPrintable(accounts[int(k)]), clients[k]->output().constData());
                return 1;
            }
            const Window window = between(before[k], usageOf(clients[k]->processId()), seconds);
            measured[k].push_back(window);
            std::printf("  window %d %-8s CPU %5.1f %% of a core, wake-ups %6.0f/s interface thread, %6.0f/s all threads\n",
                        w + 1, qPrintable(accounts[int(k)]), window.corePercent, window.mainWakeups, window.allWakeups);
        }
        std::fflush(stdout);
    }
    std::printf("quietest window:\n");
    for (size_t k = 0; k < clients.size(); ++k) {
        const Window quietest = *std::min_element(measured[k].begin(), measured[k].end(), [](const Window &a, const Window &b) {
            return a.corePercent < b.corePercent;
        });
        std::printf("  %-8s CPU %5.1f %% of a core, wake-ups %6.0f/s interface thread, %6.0f/s all threads\n",
                    qPrintable(accounts[int(k)]), quietest.corePercent, quietest.mainWakeups, quietest.allWakeups);
    }
    for (auto &client : clients)
        client->close();
    return 0;
}
