// Throughput of the AMF codecs on what the media server and the clients exchange: the room's
// data with its user list (the largest record), a single chat event with Chinese text and a
// date, and a shared-object change (the whiteboard's most frequent message). Each measurement
// is repeated; it prints bytes per record, then the median and the best of the repeats as MB/s
// and records/s.
//
//   bench_amf [seconds per measurement, default 2] [only the measurements whose name contains this]

#include "platform/amf/Amf.h"
#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/ExternalizableClasses.h"
#include "platform/rtmp/SharedObjectMessage.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using platform::Value;
namespace amf = platform::amf;

namespace {

constexpr int kUsers = 200;

// A participant as the server describes one: identifiers, names, role and rights, media state,
// device and network facts. 60 fields of the kinds such a record mixes.
Value makeUser(int i)
{
    const QString id = QStringLiteral("u%1").arg(100000 + i);
    Value u = Value::object();
    u.set("id", id);
    u.set("userID", id);
    u.set("account", QStringLiteral("student%1@school.example").arg(i));
    u.set("name", QStringLiteral("Student %1").arg(i));
    u.set("nickName", QStringLiteral("Nick%1").arg(i));
    u.set("realName", QStringLiteral("Student Number %1").arg(i));
    u.set("type", i == 0 ? "isServer" : (i < 3 ? "isAdmin" : "isUser"));
    u.set("roomID", "room_4711");
    u.set("roomAdmin", i < 3);
    u.set("visitor", i % 17 == 0);
    u.set("onMic", i % 9 == 0 ? 1 : 0);
    u.set("onLine", true);
    u.set("handUp", i % 11 == 0);
    u.set("queueMic", 0);
    u.set("publishVideo", i % 4 == 0);
    u.set("publishAudio", i % 5 == 0);
    u.set("limitVideo", 0);
    u.set("limitAudio", 0);
    u.set("limitMessage", 0);
    u.set("limitPrivateChat", 0);
    u.set("cellIndex", i < 9 ? i : -1);
    u.set("wallIndex", i < 25 ? i : -1);
    u.set("videoIndex", i % 3);
    u.set("cameraCount", 1);
    u.set("micCount", 1);
    u.set("cameraName", "Integrated Camera");
    u.set("micName", "Built-in Microphone");
    u.set("videoWidth", 320);
    u.set("videoHeight", 240);
    u.set("videoFPS", 15);
    u.set("videoQuality", 80);
    u.set("videoBandwidth", 98304);
    u.set("audioRate", 22);
    u.set("micGain", 50.0);
    u.set("speakerVolume", 0.75);
    u.set("activityLevel", double(i % 100));
    u.set("ip", QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 1));
    u.set("clientType", i % 3 == 0 ? "pc" : "mobile");
    u.set("platform", i % 3 == 0 ? "desktop" : "android");
    u.set("version", "3.2.1");
    u.set("loginTime", Value::date(1765900000000.0 + i * 1000.0));
    u.set("joinTime", 1765900005000.0 + i * 1000.0);
    u.set("lastActive", 1765900900000.0 + i * 250.0);
    u.set("speed", 850.5 + i);
    u.set("lineIndex", 0);
    u.set("lineName", "Main line");
    u.set("streamName", QStringLiteral("stream_%1").arg(id));
    u.set("screenStream", "");
    u.set("handwriteStream", "");
    u.set("headImage", QStringLiteral("https://cdn.example/head/%1.png").arg(id));
    u.set("group", i % 6);
    u.set("groupName", QStringLiteral("Group %1").arg(i % 6));
    u.set("score", i * 2.5);
    u.set("signed", i % 2 == 0);
    u.set("signTime", i % 2 == 0 ? QStringLiteral("09:0%1").arg(i % 10) : QString());
    u.set("voteState", 0);
    u.set("privateChat", true);
    u.set("p2pID", "");
    u.set("remark", "");
    u.set("orderNum", i);
    return u;
}

// AMF3 sends the user list as an ArrayCollection; AMF0 has no such type and sends an array.
Value makeRoomData(amf::ObjectEncoding encoding)
{
    QList<Value> users;
    users.reserve(kUsers);
    for (int i = 0; i < kUsers; ++i)
        users.append(makeUser(i));
    Value room = Value::object();
    room.set("id", "4711");
    room.set("name", "Physics 101");
    room.set("lock", 0);
    room.set("maxUser", 500);
    room.set("layout", "layout4");
    room.set("bufferTime", 0.1);
    Value record = Value::object();
    record.set("data", Value());
    record.set("red5Type", "roomDataEvent");
    record.set("room", room);
    if (encoding == amf::ObjectEncoding::Amf3)
        record.set("users", amf::makeArrayCollection(users));
    else
        record.set("users", Value::array(users));
    return record;
}

// A chat line as the client sends it: the sender, the text (Chinese, as the default language
// is) and the time it was written.
Value makeChatEvent()
{
    Value user = Value::object();
    user.set("userID", "u100042");
    user.set("userName", QStringLiteral("王小明"));
    user.set("type", "isUser");
    Value message = Value::object();
    message.set("messageSID", "m-20251216-000123");
    message.set("content", QStringLiteral("老师，第三题的答案是不是 42？我算了两遍。"));
    message.set("fontColor", 3355443);
    message.set("fontSize", 12);
    message.set("sendTime", Value::date(1765900123456.0));
    message.set("toUserID", "0");
    Value record = Value::object();
    record.set("red5Type", "messageEvent");
    record.set("user", user);
    record.set("message", message);
    return record;
}

// One change of a whiteboard slot: a pen stroke with its points.
platform::rtmp::SharedObjectMessage makeSharedObjectChange()
{
    QList<Value> points;
    for (int i = 0; i < 24; ++i)
        points.append(Value(double(100 + i * 3)));
    Value stroke = Value::object();
    stroke.set("type", "pen");
    stroke.set("color", 16711680);
    stroke.set("thickness", 2);
    stroke.set("points", Value::array(points));
    stroke.set("author", QStringLiteral("李老师"));
    platform::rtmp::SharedObjectMessage message;
    message.name = "wb_page_3";
    message.version = 117;
    using Event = platform::rtmp::SharedObjectEvent;
    message.events = {Event::of(Event::Type::RequestChange, "shape_481", stroke)};
    return message;
}

constexpr int kRepeats = 9;

// Runs `once` in `kRepeats` timed batches that together take about `seconds`; returns the
// seconds per run of each batch, sorted.
std::vector<double> measure(double seconds, const std::function<void()> &once)
{
    using Clock = std::chrono::steady_clock;
    // Warm-up, and a first guess of how many runs make a batch.
    long perBatch = 1;
    for (;;) {
        const auto start = Clock::now();
        for (long i = 0; i < perBatch; ++i)
            once();
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        if (took >= seconds / kRepeats / 4 || perBatch > (1L << 30)) {
            perBatch = std::max(1L, long(perBatch * (seconds / kRepeats) / std::max(took, 1e-9)));
            break;
        }
        perBatch *= 2;
    }
    std::vector<double> perRun;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        const auto start = Clock::now();
        for (long i = 0; i < perBatch; ++i)
            once();
        perRun.push_back(std::chrono::duration<double>(Clock::now() - start).count() / perBatch);
    }
    std::sort(perRun.begin(), perRun.end());
    return perRun;
}

QString g_only;

void run(const char *what, qsizetype bytesPerRecord, double seconds, const std::function<void()> &once)
{
    if (!QString::fromLatin1(what).contains(g_only, Qt::CaseInsensitive))
        return;
    const std::vector<double> perRun = measure(seconds, once);
    const double median = perRun[perRun.size() / 2];
    const double best = perRun.front();
    std::printf("%-22s %8lld bytes/record   median %8.1f MB/s %10.0f records/s   best %8.1f MB/s %10.0f records/s\n",
                what, (long long)bytesPerRecord, bytesPerRecord / median / 1e6, 1 / median,
                bytesPerRecord / best / 1e6, 1 / best);
}

// Encoding and decoding of one record in one encoding.
template <typename Writer, typename Reader>
void runCodec(const char *name, const Value &record, double seconds)
{
    Writer probe;
    probe.write(record);
    const QByteArray bytes = probe.take();
    volatile qsizetype sink = 0;
    run(qPrintable(QStringLiteral("%1 encode").arg(QLatin1String(name))), bytes.size(), seconds, [&] {
        Writer writer;
        writer.write(record);
        sink = sink + writer.data().size();
    });
    run(qPrintable(QStringLiteral("%1 decode").arg(QLatin1String(name))), bytes.size(), seconds, [&] {
        Reader reader(bytes);
        Value v;
        reader.read(v);
        sink = sink + v.size();
    });
}

} // namespace

int main(int argc, char **argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    g_only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const Value record = makeRoomData(amf::ObjectEncoding::Amf3);
    const Value record0 = makeRoomData(amf::ObjectEncoding::Amf0);
    std::printf("room data: %d users of %d fields\n", kUsers, int(makeUser(0).size()));

    const QByteArray amf3 = amf::encodeAmf3(record);
    const QByteArray amf0 = amf::encodeAmf0(record0);
    // AMF0 reads integers back as numbers, so compare what the decoded records write again.
    if (amf3.isEmpty() || amf0.isEmpty() || amf::decodeAmf3All(amf3).values.value(0) != record
        || amf::encodeAmf0(amf::decodeAmf0All(amf0).values.value(0)) != amf0) {
        std::fprintf(stderr, "round trip failed\n");
        return 1;
    }

    runCodec<amf::Amf3Writer, amf::Amf3Reader>("AMF3 room data", record, seconds);
    runCodec<amf::Amf0Writer, amf::Amf0Reader>("AMF0 room data", record0, seconds);
    const Value chat = makeChatEvent();
    runCodec<amf::Amf3Writer, amf::Amf3Reader>("AMF3 chat event", chat, seconds);
    runCodec<amf::Amf0Writer, amf::Amf0Reader>("AMF0 chat event", chat, seconds);

    const platform::rtmp::SharedObjectMessage change = makeSharedObjectChange();
    for (const amf::ObjectEncoding encoding : {amf::ObjectEncoding::Amf3, amf::ObjectEncoding::Amf0}) {
        const auto message = change.encode(encoding);
        if (!message) {
            std::fprintf(stderr, "shared-object change cannot be encoded\n");
            return 1;
        }
        const bool amf3 = encoding == amf::ObjectEncoding::Amf3;
        volatile qsizetype sink = 0;
        run(amf3 ? "AMF3 SO change encode" : "AMF0 SO change encode", message->payload.size(), seconds, [&] {
            sink = sink + change.encode(encoding)->payload.size();
        });
        run(amf3 ? "AMF3 SO change decode" : "AMF0 SO change decode", message->payload.size(), seconds, [&] {
            sink = sink + platform::rtmp::SharedObjectMessage::decode(*message).message.events.size();
        });
    }
    return 0;
}
