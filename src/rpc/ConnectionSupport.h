#pragma once

#include "platform/value/Value.h"

#include <QString>

#include <functional>

class QvliveModelLocator;

// What the connection commands need of their neighbours, in one place: configuration and
// language texts, the room model's connection addresses, entry and leaving operations, the
// connect arguments, the connecting tip, the root view stack and the local publisher.
class ConnectionSupport
{
public:
    ConnectionSupport() = delete;

    // A web configuration value as text ("" when missing) and a language text by key.
    static QString configText(const QString &key);
    static QString langText(const QString &key);

    // Connection addresses, each ending in "/".
    static QString chatAddress(QvliveModelLocator *model);
    static QString playAddress(QvliveModelLocator *model);
    static QString publishAddress(QvliveModelLocator *model);

    // The current user and room as connect arguments (null when there is none). The user
    // record goes whole: the server authenticates the connect with it.
    static platform::Value userArgument(QvliveModelLocator *model);
    static platform::Value roomArgument(QvliveModelLocator *model);
    static QString roomId(QvliveModelLocator *model);

    // The model's connectVideo (dispatches the connect event for the configured video kind)
    // and its disconnect (closes the chat connection and clears the room's state).
    static void connectVideo(QvliveModelLocator *model, bool publish, const QString &rtmp = QString());
    static void disconnect(QvliveModelLocator *model);

    // A video connection's own retry through connectVideo. Under the peer-to-peer
    // configuration connectVideo asks the stand-in for peer-to-peer, which then has to know
    // which of the two RTMP video connections is retrying: `retryingVideo` names it for the
    // length of the call (None outside a retry, e.g. when the room is entered).
    enum class VideoRetry { None, Publish, Play };
    static void retryVideo(QvliveModelLocator *model, bool publish);
    static VideoRetry retryingVideo() { return s_retryingVideo; }

    // Video over RTMP: "1", and "0" (peer-to-peer), which is served by the RTMP video
    // connections because peer-to-peer is not available here.
    static bool usesRtmpVideo(QvliveModelLocator *model);

    // Root view stack indexes.
    static void showRoomView(QvliveModelLocator *model);
    static void showConnectErrorView(QvliveModelLocator *model);
    static bool showsRoomView(QvliveModelLocator *model);

    // The connecting tip; closed by a video connection's success and by a chat rejection.
    static void closeTips();

    // Where tests take language texts from instead of the language tables.
    static inline std::function<QString(const QString &)> langLookup;

private:
    static inline VideoRetry s_retryingVideo = VideoRetry::None;
};
