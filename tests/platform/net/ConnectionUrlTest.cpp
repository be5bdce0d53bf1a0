/*
 * Checks how ConnectionUrl::parse splits an address into scheme, host, port and application path,
 * and which texts it turns down with an empty result.
 */
#include "platform/net/ConnectionUrl.h"

#include <gtest/gtest.h>

using platform::net::ConnectionUrl;

TEST(ConnectionUrl, ParsesTheThreeSchemes)
{
    struct Case
    {
        const char *text;
        ConnectionUrl::Scheme scheme;
        const char *host;
        int port;
        const char *app;
    };
    // A missing port becomes 1935, or 80 for rtmpt. An upper-case scheme is accepted, the brackets
    // around an IPv6 host are dropped, and a query stays part of app.
    const Case cases[] = {
        {"rtmp://media.example.org/classroom/room_12", ConnectionUrl::Scheme::Rtmp, "media.example.org", 1935, "classroom/room_12"},
        {"rtmp://10.0.0.1:1936/live", ConnectionUrl::Scheme::Rtmp, "10.0.0.1", 1936, "live"},
        {"RTMPT://media.example.org/classroom", ConnectionUrl::Scheme::Rtmpt, "media.example.org", 80, "classroom"},
        {"rtmpt://media.example.org:8080/app?key=1", ConnectionUrl::Scheme::Rtmpt, "media.example.org", 8080, "app?key=1"},
        {"rtmfp://p2p.example.org/key", ConnectionUrl::Scheme::Rtmfp, "p2p.example.org", 1935, "key"},
        {"rtmp://[::1]:2000/app", ConnectionUrl::Scheme::Rtmp, "::1", 2000, "app"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto url = ConnectionUrl::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(url);
        EXPECT_EQ(url->scheme, c.scheme);
        EXPECT_EQ(url->host, QString::fromLatin1(c.host));
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->app, QString::fromLatin1(c.app));
    }
    EXPECT_EQ(ConnectionUrl::parse("rtmp://h/app/inst")->tcUrl, "rtmp://h/app/inst");

    // An empty host and port 0 are refused even under a known scheme, so callers can rely on a
    // parsed address having both.
    for (const char *bad : {"", "http://example.org/app", "rtmp:///app", "file:///etc/passwd", "rtmp://h:0/app", "not a url"})
        EXPECT_FALSE(ConnectionUrl::parse(QString::fromLatin1(bad))) << bad;
}
