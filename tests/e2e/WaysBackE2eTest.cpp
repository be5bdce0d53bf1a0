// Every way back to the login view leads to a whole new entry, as the first one did: one client
// process (Alice, started at the login view) goes through a refused room password, a second
// login of her account, her removal, the room's dissolution and a locked room, as one table of
// steps. Each step is what the others do (an administrator's program in each room, a second
// program of hers), then her entry through the login view's own controls, and what she then
// sees: the room, a message, or the connection-error view, whose way back she takes. Each room
// she reaches shows itself with her in it; each refusal leaves every control she needs usable
// (the harness's clicks refuse a disabled or hidden control).
#include "EventRecord.h"
#include "FormFields.h"
#include "ProcessHarness.h"
#include "ScriptedPeer.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

namespace {

const QString kLogin = QStringLiteral("UILogin");
const QString kRoomPassword = QStringLiteral("UIRoomPassword");
const QString kError = QStringLiteral("UIConnectError");
const QString kAlert = QStringLiteral("UIAlert");

// What Alice sees after a step.
enum class Outcome {
    InRoom,             // the room's view, with her in its user list
    ErrorView,          // the connection-error view with the text; she goes back to the login
    Message,            // a message with the text on the login view; she answers it by Enter
    PasswordRefused,    // the room-password view's refusal with the text; she cancels it
};

using platform::Value;

} // namespace

using WaysBackE2eTest = InBothRelays<ProcessHarness>;
INSTANTIATE_IN_BOTH_RELAYS(WaysBackE2eTest);

TEST_P(WaysBackE2eTest, EveryWayBackToTheLoginViewLeadsToAWholeNewEntry)
{
    ASSERT_TRUE(startServer());
    // The administrator's program in each room: it removes, dissolves and locks.
    std::map<QString, std::unique_ptr<ScriptedPeer>> admins;
    for (const QString &room : {QStringLiteral("1001"), QStringLiteral("1002")}) {
        auto admin = std::make_unique<ScriptedPeer>(server().webUrl());
        ASSERT_TRUE(admin->signIn(room, QStringLiteral("admin"), QStringLiteral("admin-pass")));
        admin->join(server().mediaUrl());
        ASSERT_TRUE(testsupport::waitUntil([&] { return !admin->receivedOf(QStringLiteral("loadRoomDataEvent")).isEmpty(); }, 20000))
            << qPrintable(admin->lastStatus());
        admins[room] = std::move(admin);
    }
    // Sends a management event as the administrator's program does, and waits until the room
    // has taken it (the server relays it to everybody, its sender too).
    const auto manage = [&](const QString &room, const char *type, std::initializer_list<std::pair<const char *, Value>> fields) {
        ScriptedPeer &admin = *admins.at(room);
        Value record = e2e::eventRecord(type, fields);
        record.set(QStringLiteral("operatorType"), QStringLiteral("isAdmin"));
        const qsizetype before = admin.receivedOf(QString::fromLatin1(type)).size();
        admin.send(record);
        ASSERT_TRUE(testsupport::waitUntil([&] { return admin.receivedOf(QString::fromLatin1(type)).size() > before; }, 15000))
            << type << "\n" << server().log().constData();
    };

    ClientProcess &alice = startClientWithLink(QStringLiteral("alice"), QString(), {QStringLiteral("--lang"), QStringLiteral("en_US")});
    ASSERT_TRUE(alice.waitFor([&](const QJsonObject &) { return !alice.text(kLogin, QStringLiteral("tiRoomID")).isNull(); }))
        << alice.output().constData();
    // Started at the login view, the window is maximised as a start straight into a room is.
    EXPECT_TRUE(alice.waitFor([](const QJsonObject &state) {
        return state.value(QStringLiteral("window")).toObject().value(QStringLiteral("maximized")).toBool();
    }, 10000));
    ASSERT_TRUE(e2e::fill(alice, kLogin, QStringLiteral("tiAccount"), QStringLiteral("alice")));

    std::unique_ptr<ClientProcess> elsewhere;
    struct Step
    {
        const char *way;                  // the way back to the login view that the step belongs to
        std::function<void()> others;     // what the others do first (empty: nothing)
        const char *room;                 // the room she enters (null: she does not, her stay ends)
        const char *roomPassword;         // what she types on the room-password view (null: none asked)
        Outcome outcome;
        const char *shown;                // the refusal's or the ending's text
    };
    const Step steps[] = {
        {"room password refused", {}, "1002", "wrong", Outcome::PasswordRefused, "Wrong room password."},
        {"room password refused", {}, "1002", "open-sesame", Outcome::InRoom, nullptr},
        {"repeated login", [&] {
             // Her account enters the same room from a program of its own.
             elsewhere = std::make_unique<ClientProcess>(folder() + QStringLiteral("/profiles/alice-elsewhere"), server().clientAssets());
             ASSERT_TRUE(elsewhere->start(QStringLiteral("classroom://enter?roomID=1002&account=alice&password=alice-pass")));
             ASSERT_TRUE(elsewhere->waitFor([&](const QJsonObject &) { return !elsewhere->text(kRoomPassword, QStringLiteral("tiRoomPassword")).isNull(); }));
             ASSERT_TRUE(elsewhere->typeInto(kRoomPassword, QStringLiteral("tiRoomPassword"), QStringLiteral("open-sesame"), 0, true));
             ASSERT_TRUE(elsewhere->waitInRoom()) << elsewhere->output().constData();
         }, nullptr, nullptr, Outcome::ErrorView, "Your account has signed in somewhere else."},
        {"repeated login", {}, "1002", "open-sesame", Outcome::InRoom, nullptr},
        {"removed", [&] {
             // Her entry sent the other program out for good.
             ASSERT_TRUE(testsupport::waitUntil([&] { return !elsewhere->text(kError, QStringLiteral("reasonLine")).isNull(); }, 15000));
             elsewhere.reset();
             manage(QStringLiteral("1002"), "kickEvent", {{"userID", Value(QStringLiteral("11"))}});
         }, nullptr, nullptr, Outcome::ErrorView, "You have been removed from the room."},
        {"removed", {}, "1002", nullptr, Outcome::Message, "You were removed from this room. You may enter again in 60 minutes."},
        {"removed", {}, "1001", nullptr, Outcome::InRoom, nullptr},
        {"dissolved", [&] { manage(QStringLiteral("1001"), "dissolveEvent", {{"lock", 1}, {"msg", Value(QStringLiteral("Class is over."))}}); },
         nullptr, nullptr, Outcome::ErrorView, "The room has been dissolved.\nClass is over."},
        {"dissolved", {}, "1001", nullptr, Outcome::ErrorView, "The room has been dissolved."},
        {"locked", [&] {
             // The dissolution is taken back and the room locked while she is out of it.
             manage(QStringLiteral("1001"), "dissolveEvent", {{"lock", 0}, {"msg", Value(QString())}});
             manage(QStringLiteral("1001"), "lockEvent", {{"lock", 1}});
         }, "1001", nullptr, Outcome::ErrorView, "The room is locked."},
        {"locked", [&] { manage(QStringLiteral("1001"), "lockEvent", {{"lock", 0}}); }, "1001", nullptr, Outcome::InRoom, nullptr},
    };

    int number = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(std::string(step.way) + ", step " + std::to_string(++number));
        if (step.others)
            step.others();
        if (HasFatalFailure())
            return;
        if (step.room) {
            ASSERT_TRUE(e2e::fill(alice, kLogin, QStringLiteral("tiRoomID"), QString::fromLatin1(step.room)));
            ASSERT_TRUE(e2e::fill(alice, kLogin, QStringLiteral("tiPassword"), QStringLiteral("alice-pass")));
            ASSERT_TRUE(alice.click(kLogin, 0, QStringLiteral("userLogin")));
            if (step.roomPassword) {
                ASSERT_TRUE(alice.waitFor([&](const QJsonObject &) { return !alice.text(kRoomPassword, QStringLiteral("tiRoomPassword")).isNull(); }))
                    << alice.output().constData();
                // Each entry asks for the room password anew.
                EXPECT_EQ(alice.text(kRoomPassword, QStringLiteral("tiRoomPassword")), QString());
                ASSERT_TRUE(alice.typeInto(kRoomPassword, QStringLiteral("tiRoomPassword"), QString::fromLatin1(step.roomPassword)));
                ASSERT_TRUE(alice.click(kRoomPassword, 0, QStringLiteral("btnConfirm")));
            }
        }
        const QString shown = QString::fromUtf8(step.shown);
        const QString picture = testsupport::picturesDir() + QStringLiteral("/WaysBackE2e-%1.png").arg(number);
        switch (step.outcome) {
        case Outcome::InRoom:
            ASSERT_TRUE(alice.waitInRoom(30000)) << alice.state().value(QStringLiteral("view")).toString().toStdString() << "\n"
                                                 << alice.output().constData() << server().log().constData();
            EXPECT_TRUE(alice.waitFor([](const QJsonObject &state) { return accounts(state).contains(QStringLiteral("alice")); }, 15000));
            alice.grab().save(picture);
            break;
        case Outcome::ErrorView:
            ASSERT_TRUE(testsupport::waitUntil([&] { return alice.text(kError, QStringLiteral("reasonLine")) == shown; }, 30000))
                << "shown: " << alice.text(kError, QStringLiteral("reasonLine")).toStdString() << "\n" << server().log().constData();
            alice.grab().save(picture);
            ASSERT_TRUE(alice.click(kError, 0, QStringLiteral("loginButton")));
            break;
        case Outcome::Message:
        case Outcome::PasswordRefused:
            ASSERT_TRUE(testsupport::waitUntil([&] { return alice.text(kAlert, QStringLiteral("message")) == shown; }, 15000))
                << "shown: " << alice.text(kAlert, QStringLiteral("message")).toStdString();
            alice.grab().save(picture);
            ASSERT_TRUE(alice.press(QStringLiteral("Return")));
            if (step.outcome == Outcome::PasswordRefused) {
                ASSERT_TRUE(alice.click(kRoomPassword, 0, QStringLiteral("btnCancel")));
            }
            break;
        }
        if (step.outcome != Outcome::InRoom) {
            ASSERT_TRUE(alice.waitFor([](const QJsonObject &state) { return state.value(QStringLiteral("view")).toString() == QLatin1String("UILogin"); }, 10000));
        }
    }
}
