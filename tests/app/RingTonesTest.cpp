// The room's ring tones through the program's own sound output: the bundled tones decode and
// play to their end, the room model's ring reaches them, and what cannot be played is dropped.
#include "AppTestSupport.h"
#include "LoopbackHttpServer.h"

#include "app/DOZoriDidiro.h"
#include "app/RingTones.h"
#include "model/QvliveModelLocator.h"
#include "support/SourceTree.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray bundledTone(const QString &name)
{
    QFile file(testsupport::sourceDir() + QStringLiteral("/assets/media/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RingTonesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetApplicationState();
        ASSERT_TRUE(server.listen());
        for (const char *name : {"ring-enter.mp3", "ring-mic.mp3", "ring-call.mp3"}) {
            const QByteArray tone = bundledTone(QString::fromLatin1(name));
            ASSERT_GT(tone.size(), 1000) << name;
            server.respond(QByteArray("/tones/") + name, 200, tone);
        }
        server.respond("/tones/page.mp3", 200, QByteArray("<html>no sound</html>").repeated(100));
        app = std::make_unique<DOZoriDidiro>(platform);
    }
    void TearDown() override
    {
        app.reset();
        resetApplicationState();
    }
    QUrl tone(const char *name) const { return QUrl(QString::fromLatin1(server.url(QByteArray("/tones/") + name))); }
    RingTones &rings() { return *app->ringTones(); }

    LoopbackHttpServer server;
    FakePlatform platform;
    std::unique_ptr<DOZoriDidiro> app;
};

// The room model's ring goes to the application's tones, which play it to its end.
TEST_F(RingTonesTest, TheModelsRingPlaysTheBundledToneToItsEnd)
{
    QvliveModelLocator::getInstance()->loadSound(tone("ring-enter.mp3").toString(), 1);
    ASSERT_EQ(rings().rings().size(), 1);
    EXPECT_EQ(rings().rings().first().url, tone("ring-enter.mp3"));
    ASSERT_TRUE(waitUntil([&] { return rings().rings().first().finished; }, 15000));
    const RingTones::Ring ring = rings().rings().first();
    EXPECT_TRUE(ring.sounded);
    EXPECT_FALSE(ring.failed);
    EXPECT_EQ(ring.plays, 1);
    EXPECT_EQ(rings().playing(), 0);
}

// Several tones sound together, each its own number of times; a few at most.
TEST_F(RingTonesTest, TonesOverlapEachTheirTimesAndAFewAtMost)
{
    rings().play(tone("ring-mic.mp3"), 2);
    rings().play(tone("ring-call.mp3"), 0);
    rings().play(tone("ring-enter.mp3"), 1);
    rings().play(tone("ring-enter.mp3"), 1);        // a fourth at once is left out
    ASSERT_EQ(rings().rings().size(), 3);
    EXPECT_EQ(rings().playing(), 3);
    ASSERT_TRUE(waitUntil([&] { return rings().playing() == 0; }, 20000));
    const int plays[] = {2, 1, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(rings().rings().at(i).sounded) << i;
        EXPECT_EQ(rings().rings().at(i).plays, plays[i]) << i;
    }
}

// What is not a sound on the web plays nothing and holds no place.
TEST_F(RingTonesTest, WhatCannotBePlayedIsDropped)
{
    rings().play(QUrl("file:///etc/passwd"), 1);
    QvliveModelLocator::getInstance()->loadSound(QString(), 1);
    EXPECT_TRUE(rings().rings().isEmpty());

    rings().play(tone("page.mp3"), 1);
    rings().play(tone("missing.mp3"), 1);
    ASSERT_TRUE(waitUntil([&] { return rings().playing() == 0; }, 15000));
    for (const RingTones::Ring &ring : rings().rings()) {
        EXPECT_TRUE(ring.failed) << ring.url.toString().toStdString();
        EXPECT_FALSE(ring.sounded);
    }
}

} // namespace
