// Replaying received strokes onto a whiteboard: the cost of one received stroke message (press,
// move or release from the presenter, through the room check and the sender's replay tool onto
// the page surface), and the time to draw one frame of the board while a drawing of 2,000
// segments is on it. Each measurement is repeated; it prints the median and the best.
//
//   bench_whiteboard_replay [repeats, default 5]

#include "app/AppModelServices.h"
#include "framework/BaseModelLocator.h"
#include "model/QvliveModelLocator.h"
#include "platform/store/LocalStore.h"
#include "vo/Room.h"
#include "vo/User.h"
#include "whiteboard/UIWhiteBoard.h"
#include "whiteboard/WhiteBoardUtil.h"

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// A press, 48 moves and a release make 50 messages, so 10,000 messages are exactly 200 whole
// strokes.
constexpr int kMessages = 10000;
constexpr int kMovesPerStroke = 48;
constexpr int kSegments = 2000;
constexpr int kFrames = 60;

double micros(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// Takes its own copy of the samples to sort. There must be at least one. With an even count the
// median is the upper of the two middle values: 300 samples give index 150.
void report(const char *what, std::vector<double> samples, const char *unit)
{
    std::sort(samples.begin(), samples.end());
    std::printf("%-58s median %9.2f %s   best %9.2f %s\n", what, samples[samples.size() / 2], unit, samples.front(), unit);
}

// The sender id passed with a stroke refers to a user listed here, so main adds the users before
// any board is drawn on.
void addUser(QvliveModelLocator *model, const char *id, const char *type)
{
    platform::Value user = platform::Value::object();
    user.set(QStringLiteral("id"), QString::fromLatin1(id));
    user.set(QStringLiteral("userType"), QString::fromLatin1(type));
    model->userList()->append(user);
}

// kMessages presenter messages: strokes of a press, kMovesPerStroke moves and a release, the tools
// taking turns; the points wander over the page.
double replayOnce()
{
    // A new board for each run, so that no run pays for the strokes an earlier one left behind.
    // The clock starts only after it is built and shown.
    UIWhiteBoard board(QStringLiteral("0"));
    board.resize(1000, 700);
    board.show();
    board.hasComplete();
    const QString t1 = QStringLiteral("t1"), server = QStringLiteral("isServer");
    const QString tools[] = {QStringLiteral("wbPen"), QStringLiteral("wbLine"), QStringLiteral("wbRectangleShape"),
                             QStringLiteral("wbPen"), QStringLiteral("wbArrow")};
    int sent = 0, stroke = 0;
    const auto start = Clock::now();
    while (sent < kMessages) {
        const QString &tool = tools[stroke % 5];
        // Stroke 1 starts at (57, 73). The remainders keep x0 within 20 to 819 and y0 within 20 to
        // 619, so the release at x0 + 150 stays inside the 1000-pixel width, and the sine's swing
        // of 20 never takes y below 0.
        const double x0 = 20 + (stroke * 37) % 800, y0 = 20 + (stroke * 53) % 600;
        board.onDrawDown(tool, t1, server, x0, y0);
        ++sent;
        // Stopping one short of kMessages leaves room for the release, so a stroke cut off by the
        // limit is still closed.
        for (int i = 1; i <= kMovesPerStroke && sent < kMessages - 1; ++i, ++sent)
            board.onDrawMove(tool, t1, server, x0 + i * 3, y0 + std::sin(i * 0.3) * 20, 3, 1, 0xE53935, 0xEAEAEA);
        board.onDrawUp(tool, t1, server, x0 + 150, y0 + 20, 3, 1, 0xE53935, 0xEAEAEA);
        ++sent;
        ++stroke;
    }
    // Still inside the timed span, so work the messages left in the event queue counts towards
    // their cost.
    QCoreApplication::processEvents();
    return micros(Clock::now() - start) / kMessages;
}

// Gives one sample in milliseconds for each of the kFrames frames. The drawing is finished before
// the first clock starts, so only painting is measured.
std::vector<double> frameTimes()
{
    UIWhiteBoard board(QStringLiteral("0"));
    board.resize(1000, 700);
    board.show();
    board.hasComplete();
    const QString t1 = QStringLiteral("t1"), server = QStringLiteral("isServer");
    // 2,000 segments: twenty pen strokes of 100 segments each.
    for (int s = 0; s < kSegments / 100; ++s) {
        // The strokes lie 30 apart and swing 12 to each side, so neighbours do not cross. The
        // hundredth move ends at x = 920, where the release follows.
        board.onDrawDown(QStringLiteral("wbPen"), t1, server, 20, 20 + s * 30);
        for (int i = 1; i <= 100; ++i)
            board.onDrawMove(QStringLiteral("wbPen"), t1, server, 20 + i * 9, 20 + s * 30 + std::sin(i * 0.5) * 12, 3, 1,
                             0x1E88E5, 0);
        board.onDrawUp(QStringLiteral("wbPen"), t1, server, 920, 20 + s * 30, 3, 1, 0x1E88E5, 0);
    }
    QWidget *viewport = board.wbScroller()->viewport();
    QPixmap frame(viewport->size());
    std::vector<double> times;
    for (int i = 0; i < kFrames; ++i) {
        const auto start = Clock::now();
        // render() paints the whole viewport at once, without waiting for a paint event, so the
        // span between the two clock readings is one full frame.
        viewport->render(&frame);
        times.push_back(micros(Clock::now() - start) / 1000.0);
    }
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads this variable while QApplication is constructed, so it has to be set first. A
    // platform already chosen in the environment is kept, which allows a run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number; the lower bound of 1 keeps the sample lists from
    // being empty, which report() relies on.
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // Points the default store folder at a temporary directory that is deleted when main returns,
    // so a run does not depend on stores kept from an earlier one.
    QTemporaryDir stores;
    platform::store::LocalStore::setDefaultFolder(stores.path());

    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    AppModelServices services;
    services.install();
    auto room = std::make_shared<Room>();
    room->setWbScale(1);
    model->setCurrentRoom(room);
    // "t1" sends every replayed message and "me" is the local user, so the board handles the
    // strokes as somebody else's.
    addUser(model, "t1", "isServer");
    addUser(model, "me", "isUser");
    auto self = std::make_shared<User>();
    self->setId(QStringLiteral("me"));
    self->setUserType(QStringLiteral("isUser"));
    model->setCurrentUser(self);
    BaseModelLocator::getWBLSO();

    std::vector<double> perMessage;
    for (int i = 0; i < repeats; ++i)
        perMessage.push_back(replayOnce());
    report("replay of 10,000 received stroke messages, per message", perMessage, "us");
    std::vector<double> frames;
    for (int i = 0; i < repeats; ++i) {
        const std::vector<double> run = frameTimes();
        // Frames of all runs are pooled: five repeats of 60 frames give 300 samples, and the
        // median is taken over frames, not over runs.
        frames.insert(frames.end(), run.begin(), run.end());
    }
    report("frame with a 2,000-segment drawing on screen (1000x700)", frames, "ms");
    return 0;
}
