// Session keys of the development server: what a restarted server still accepts, and what no
// server accepts.
#include "ScriptedPeer.h"

#include "DevServer.h"
#include "RoomApplication.h"
#include "SessionKeys.h"
#include "support/SourceTree.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using devserver::DevDirectory;
using devserver::SessionKeys;

namespace {

// The checks are EXPECT because ASSERT cannot be used in a function that returns a value; a failed
// load or folder is reported, but the directory is still returned. An empty folder name skips
// useStateFolder, so the keys stay on the secret that this one object has.
std::unique_ptr<DevDirectory> directoryIn(const QString &stateFolder)
{
    auto directory = std::make_unique<DevDirectory>();
    EXPECT_TRUE(directory->load(testsupport::assetsDir() + QStringLiteral("/devserver.json")));
    if (!stateFolder.isEmpty()) {
        EXPECT_TRUE(directory->sessionKeys().useStateFolder(stateFolder));
    }
    return directory;
}

// The account is dereferenced unchecked, so it must be one that devserver.json defines.
QString keyFor(DevDirectory &directory, const char *account, const char *room)
{
    return directory.openSession(*directory.accountByName(QString::fromLatin1(account)), QString::fromLatin1(room));
}

} // namespace

TEST(SessionKeys, TheSecretOfTheStateFolderDecidesWhichKeysAreAccepted)
{
    QTemporaryDir state;
    // This subfolder does not exist yet, so useStateFolder must cope with a missing folder.
    const QString folder = state.filePath(QStringLiteral("state"));
    auto first = directoryIn(folder);
    const QString key = keyFor(*first, "alice", "1001");
    const QFile secret(QDir(folder).filePath(SessionKeys::secretFileName()));
    // Equality rather than a bit test: one group or other bit fails it. Qt reports mode 0600 as
    // both the Owner and the User flags when the process owns the file.
    EXPECT_EQ(secret.permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    // This directory never opened the session, so only the secret kept in the folder can make it
    // accept the key.
    auto restarted = directoryIn(folder);
    EXPECT_NE(restarted->authenticate(QStringLiteral("alice"), key, QStringLiteral("1001")), nullptr);
    EXPECT_NE(restarted->authenticate(QStringLiteral("alice"), key), nullptr);        // video connections name no room

    QString tamperedPayload = key;
    // Putting 'A' everywhere would leave a key that already has 'A' here unchanged, and the
    // refusal below would fail; "abcA" becomes "abcB", "abcd" becomes "abcA".
    tamperedPayload[3] = tamperedPayload[3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    QString tamperedSignature = key;
    tamperedSignature.chop(1);
    // Another account's claims under alice's signature.
    const QString borrowed = keyFor(*first, "bob", "1001").section(QLatin1Char('.'), 0, 0) + QLatin1Char('.')
                             + key.section(QLatin1Char('.'), 1);
    struct Refused
    {
        const char *why;
        QString account;
        QString key;
        QString room;
    };
    // The accepted triple is alice, her key and 1001. The first two rows keep the key and change
    // what the caller states; the others damage the key. The borrowed key is presented as bob,
    // matching its claims, so only the signature can give it away.
    const QList<Refused> refused{
        {"other room", QStringLiteral("alice"), key, QStringLiteral("1002")},
        {"other account", QStringLiteral("bob"), key, QStringLiteral("1001")},
        {"payload changed", QStringLiteral("alice"), tamperedPayload, QStringLiteral("1001")},
        {"signature cut", QStringLiteral("alice"), tamperedSignature, QStringLiteral("1001")},
        {"claims of another key", QStringLiteral("bob"), borrowed, QStringLiteral("1001")},
        {"no signature", QStringLiteral("alice"), key.section(QLatin1Char('.'), 0, 0), QStringLiteral("1001")},
    };
    for (const Refused &c : refused)
        EXPECT_EQ(restarted->authenticate(c.account, c.key, c.room), nullptr) << c.why;

    // A server without the folder has a secret of its own.
    EXPECT_EQ(directoryIn(QString())->authenticate(QStringLiteral("alice"), key), nullptr);

    // Rotation: a new secret file, and every key handed out before is refused.
    ASSERT_TRUE(QFile::remove(secret.fileName()));
    auto rotated = directoryIn(folder);
    EXPECT_EQ(rotated->authenticate(QStringLiteral("alice"), key), nullptr);
    // A fresh key passes, so the refusal above comes from the changed secret and not from a
    // directory that refuses everything.
    EXPECT_NE(rotated->authenticate(QStringLiteral("alice"), keyFor(*rotated, "alice", "1001")), nullptr);
}

TEST(SessionKeys, AKeyRunsOut)
{
    SessionKeys keys;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    SessionKeys::Claims claims;
    claims.account = QStringLiteral("alice");
    claims.roomId = QStringLiteral("1001");
    claims.expiry = now.addSecs(60);
    const QString key = keys.issue(claims);
    ASSERT_TRUE(keys.check(key, now).has_value());
    EXPECT_EQ(keys.check(key, now)->roomId, QStringLiteral("1001"));
    // The expiry second itself is already too late: a key ending at now + 60 is refused at exactly
    // now + 60.
    EXPECT_FALSE(keys.check(key, now.addSecs(60)).has_value());

    auto directory = directoryIn(QString());
    const QString issued = keyFor(*directory, "alice", "1001");
    // The start time was taken before the directory was loaded and both ends are cut to whole
    // seconds, hence the tolerance of five seconds.
    const auto lifetime = directory->session(issued)->expiry.toSecsSinceEpoch() - now.toSecsSinceEpoch();
    EXPECT_NEAR(double(lifetime), double(SessionKeys::kLifetimeSeconds), 5.0);
    // authenticate takes no time, so the expiry is put in the past instead. The directory's own
    // keys sign the claims, which leaves the expiry as the reason for refusal.
    claims.expiry = now.addSecs(-1);
    EXPECT_EQ(directory->authenticate(QStringLiteral("alice"), directory->sessionKeys().issue(claims)), nullptr);
}

// The web application hands the key out, a new server object on the same state folder lets it
// into the room: the media server and the web application share the secret, and a visitor,
// whose account lived in the old server's memory only, comes back as himself.
TEST(SessionKeys, ARestartedServerLetsTheKeysOfTheOldOneIntoTheRoom)
{
    // Declared before the server so that the folder is removed only after the server is destroyed.
    QTemporaryDir state;
    auto server = std::make_unique<devserver::DevServer>(testsupport::assetsDir());
    ASSERT_TRUE(server->useStateFolder(state.path()));
    ASSERT_TRUE(server->loadDirectory(testsupport::assetsDir() + QStringLiteral("/devserver.json")));
    ASSERT_TRUE(server->start());
    ScriptedPeer alice(server->webUrl());
    ASSERT_TRUE(alice.signIn(QStringLiteral("1001"), QStringLiteral("alice"), QStringLiteral("alice-pass")));
    ScriptedPeer visitor(server->webUrl());
    ASSERT_TRUE(visitor.signIn(QStringLiteral("1001"), QString(), QString()));
    const QString visitorId = visitor.userRecord().get(QStringLiteral("id")).toString();

    // Without this reset, the assignment would build the new server while the old one still
    // exists, with both objects alive at once.
    server.reset();
    server = std::make_unique<devserver::DevServer>(testsupport::assetsDir());
    ASSERT_TRUE(server->useStateFolder(state.path()));
    ASSERT_TRUE(server->loadDirectory(testsupport::assetsDir() + QStringLiteral("/devserver.json")));
    ASSERT_TRUE(server->start());
    // Neither peer signs in again: each joins with what the old server gave it, at the address the
    // new one reports.
    alice.join(server->mediaAddress());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !alice.lastStatus().isEmpty(); }));
    EXPECT_EQ(alice.lastStatus(), QStringLiteral("NetConnection.Connect.Success"));

    visitor.join(server->mediaAddress());
    // Alice is already in, so the second member is the visitor, and last() below relies on that
    // order of joining.
    ASSERT_TRUE(testsupport::waitUntil([&] { return server->rooms()->members(QStringLiteral("1001")).size() == 2; }));
    EXPECT_EQ(server->rooms()->members(QStringLiteral("1001")).last().get(QStringLiteral("id")).toString(), visitorId);
}
