/*
 * Lists one block of the room model's properties as a macro table, so that type, name, setter and
 * starting value are written down once. Whoever expands the table supplies P, and P decides what
 * each row becomes; the list itself produces no code. The starting values hold until a setter
 * replaces them: QvliveConfigIntake does this for many of the configuration rows at start-up, so
 * langDir goes from empty text to "lang/" and recordMaxLen from 0 to 30 when their keys are not
 * configured.
 */
#pragma once

// Room model state, second block: connection retries, the last connection error, the values
// copied from the web configuration at start-up, the built-in system configuration, and the
// recording and device flags. The retry timers are created by the constructor from the delays
// above them. Rows: P(Type, name, setterName, initial), in declaration order.

#include "model/QvliveModelTypes.h"

// Every row but the last needs its trailing backslash, or the table ends there. Notes between rows
// must be block comments: lines are joined before comments are removed, so a double-slash note
// would swallow all the rows after it. The timer rows start as null, so a timer must be created
// before it is used. flashSysXML starts as a null Value, not as empty text, and a test for
// emptiness has to allow for that. The type in a row also binds its writers: recordMaxLen is an
// int, so the intake converts its number with toInteger before the setter sees it.
#define QVLIVE_MODEL_CONNECTION_STATE(P)                                                           \
    /* reconnection state and connection error */                                                  \
    P(bool, reconnectFlag, setReconnectFlag, true)                                                 \
    P(int, reconnectChatTime, setReconnectChatTime, 12000)                                         \
    P(int, reconnectPublishVideoTime, setReconnectPublishVideoTime, 6000)                          \
    P(int, reconnectVideoTime, setReconnectVideoTime, 6000)                                        \
    P(int, reconnectStreamTime, setReconnectStreamTime, 6000)                                      \
    P(int, reconnectPublishVideoCount, setReconnectPublishVideoCount, 0)                           \
    P(int, reconnectVideoCount, setReconnectVideoCount, 0)                                         \
    P(qvlive::TimerPtr, chatReconnectTimer, setChatReconnectTimer, nullptr)                        \
    P(bool, chatConnectOK, setChatConnectOK, false)                                                \
    P(bool, chatConnectRes, setChatConnectRes, false)                                              \
    /* the chat connection dropped in the room and is being made again */                          \
    P(bool, roomConnectionLost, setRoomConnectionLost, false)                                      \
    P(double, curNetConnectionID, setCurNetConnectionID, 0)                                        \
    P(qvlive::TimerPtr, publishVideoReconnectTimer, setPublishVideoReconnectTimer, nullptr)        \
    P(bool, publishVideoConnectOK, setPublishVideoConnectOK, false)                                \
    P(bool, publishVideoConnectRes, setPublishVideoConnectRes, false)                              \
    P(bool, publishVideoReconnectFlag, setPublishVideoReconnectFlag, false)                        \
    P(qvlive::TimerPtr, waitPublishChatConnectOkTimer, setWaitPublishChatConnectOkTimer, nullptr)  \
    P(qvlive::TimerPtr, videoReconnectTimer, setVideoReconnectTimer, nullptr)                      \
    P(bool, videoConnectOK, setVideoConnectOK, false)                                              \
    P(bool, videoConnectRes, setVideoConnectRes, false)                                            \
    P(bool, videoReconnectFlag, setVideoReconnectFlag, false)                                      \
    P(qvlive::TimerPtr, waitChatConnectOkTimer, setWaitChatConnectOkTimer, nullptr)                \
    P(qvlive::TimerPtr, rePublishVideoStreamTimer, setRePublishVideoStreamTimer, nullptr)          \
    P(bool, rePublishVideoStreamOk, setRePublishVideoStreamOk, false)                              \
    P(qvlive::TimerPtr, rePublishScreenStreamTimer, setRePublishScreenStreamTimer, nullptr)        \
    P(bool, rePublishScreenStreamOk, setRePublishScreenStreamOk, false)                            \
    P(qvlive::TimerPtr, rePublishHWStreamTimer, setRePublishHWStreamTimer, nullptr)                \
    P(bool, rePublishHWStreamOk, setRePublishHWStreamOk, false)                                    \
    P(QString, red5ConnectError, setRed5ConnectError, QStringLiteral(""))                          \
    /* the ending is the room's own word (dissolved, locked, full, removed, ...), not a fault */    \
    P(bool, red5ConnectNotice, setRed5ConnectNotice, false)                                        \
    P(int, red5ConnertErrorCount, setRed5ConnertErrorCount, 0)                                     \
    /* values copied from the web configuration */                                                 \
    P(QString, webName, setWebName, QStringLiteral(""))                                            \
    P(QString, httpUrl, setHttpUrl, QStringLiteral(""))                                            \
    P(QString, httpServlet, setHttpServlet, QStringLiteral(""))                                    \
    P(QString, fserverServlet, setFserverServlet, QStringLiteral(""))                              \
    P(QString, replaceFserver, setReplaceFserver, QStringLiteral(""))                              \
    P(QString, httpVersion, setHttpVersion, QStringLiteral(""))                                    \
    P(QString, langDir, setLangDir, QStringLiteral(""))                                            \
    P(QString, resDir, setResDir, QStringLiteral(""))                                              \
    P(QString, debugFlag, setDebugFlag, QStringLiteral(""))                                        \
    P(QString, rtmptVideoType, setRtmptVideoType, QStringLiteral("0"))                             \
    P(QString, rtmptPublishVideo, setRtmptPublishVideo, QStringLiteral(""))                        \
    P(QString, rtmptVideo, setRtmptVideo, QStringLiteral(""))                                      \
    P(QString, rtmptVideoArr, setRtmptVideoArr, QStringLiteral(""))                                \
    P(double, videoBufferTime, setVideoBufferTime, 0)                                              \
    P(QString, micCodec, setMicCodec, QStringLiteral(""))                                          \
    P(platform::Value, flashSysXML, setFlashSysXML, platform::Value::null())                       \
    P(QString, serverVideoAdImage, setServerVideoAdImage, QStringLiteral(""))                      \
    P(QString, micVideoAdImage, setMicVideoAdImage, QStringLiteral(""))                            \
    /* recording and device flags */                                                               \
    P(bool, recordFlag, setRecordFlag, false)                                                      \
    P(bool, mixRecordFlag, setMixRecordFlag, false)                                                \
    P(int, recordMaxLen, setRecordMaxLen, 0)                                                       \
    P(bool, shareScreenFlag, setShareScreenFlag, false)                                            \
    P(bool, isSetMode, setIsSetMode, false)                                                        \
    P(bool, isSetHWMode, setIsSetHWMode, false)
