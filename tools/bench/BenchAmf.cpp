// Throughput of the AMF codecs on the largest record the media server sends: the room's data
// with its user list. Prints bytes per record, MB/s and records/s for encoding and decoding.
//
//   bench_amf [seconds per measurement, default 2] [only the measurements whose name contains this]

#include "platform/amf/Amf.h"
#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/ExternalizableClasses.h"

#include <QList>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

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
    u.set("loginTime", 1765900000000.0 + i * 1000.0);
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

// Runs `once` until `seconds` have passed; returns runs per second.
double measure(double seconds, const std::function<void()> &once)
{
    using Clock = std::chrono::steady_clock;
    once(); // warm-up
    long runs = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    do {
        once();
        ++runs;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    return runs / elapsed;
}

QString g_only;

void run(const char *what, qsizetype bytesPerRecord, double seconds, const std::function<void()> &once)
{
    if (!QString::fromLatin1(what).contains(g_only, Qt::CaseInsensitive))
        return;
    const double recordsPerSecond = measure(seconds, once);
    std::printf("%-12s %8lld bytes/record %10.1f MB/s %10.1f records/s\n", what, (long long)bytesPerRecord,
                bytesPerRecord * recordsPerSecond / 1e6, recordsPerSecond);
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

    volatile qsizetype sink = 0;
    run("AMF3 encode", amf3.size(), seconds, [&] {
        amf::Amf3Writer writer;
        writer.write(record);
        sink = sink + writer.data().size();
    });
    run("AMF3 decode", amf3.size(), seconds, [&] {
        amf::Amf3Reader reader(amf3);
        Value v;
        reader.read(v);
        sink = sink + v.size();
    });
    run("AMF0 encode", amf0.size(), seconds, [&] {
        amf::Amf0Writer writer;
        writer.write(record0);
        sink = sink + writer.data().size();
    });
    run("AMF0 decode", amf0.size(), seconds, [&] {
        amf::Amf0Reader reader(amf0);
        Value v;
        reader.read(v);
        sink = sink + v.size();
    });
    return 0;
}
