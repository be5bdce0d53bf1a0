/*
 * Lists the state that much of the model's other work starts from, again as rows handed to a macro
 * P that the caller supplies. The video requests show how it is used: they read currentRoom() to
 * compare the mode and currentUser() to fill in the operator's type. Both start as null, so code
 * that runs before the room is entered has to cope with their absence, as those requests do by
 * returning OtherMode or sending an empty type. QVLIVE_MODEL_PROPERTIES puts this block first, so
 * its rows come before those of the other blocks.
 */
#pragma once

// Room model state, first block: the application-wide values set at start-up, the current user,
// room, presenter, speaker, shared file and vote, the three media-server connections, the timer
// handles and the desktop tray, the flags that meet the room view with the room's data, the
// request throttles, the whiteboard tool selections and a few text and display switches.
// Rows: P(Type, name, setterName, initial), in declaration order.

#include "model/QvliveModelTypes.h"

// Most object rows start as null, but langList starts as a new list and currentSOFile as a null
// Value, which is no pointer. The request times are doubles because milliseconds since the epoch,
// about 1700000000000, do not fit into 32 bits, while a double holds them exactly. Starting at 0,
// they make the time elapsed before a first request huge, so an interval check lets it through.
// Several rows named as flags, such as ptzFlag and limitRoomVideoFlag, hold text, and
// currentPlatform is the text "0", so compare them with strings. In this list checkPortFlag is the
// only bool that starts true.
#define QVLIVE_MODEL_SESSION_STATE(P)                                                              \
    /* application and client */                                                                   \
    P(qvlive::ListPtr, langList, setLangList, qvlive::newList())                                   \
    P(qvlive::LoaderSwfPtr, resSwf, setResSwf, nullptr)                                            \
    P(QString, actionName, setActionName, QStringLiteral(""))                                      \
    P(QString, appName, setAppName, QStringLiteral(""))                                            \
    P(QString, currentVersion, setCurrentVersion, QStringLiteral(""))                              \
    P(QString, currentPlatform, setCurrentPlatform, QStringLiteral("0"))                           \
    P(double, currentScreenDPI, setCurrentScreenDPI, 0)                                            \
    /* current objects */                                                                          \
    P(qvlive::CameraPtr, currentCam, setCurrentCam, nullptr)                                       \
    P(qvlive::MicrophonePtr, currentMic, setCurrentMic, nullptr)                                   \
    P(qvlive::RoomPtr, currentRoom, setCurrentRoom, nullptr)                                       \
    P(qvlive::UserPtr, currentUser, setCurrentUser, nullptr)                                       \
    P(qvlive::UserPtr, currentServerUser, setCurrentServerUser, nullptr)                           \
    P(qvlive::UserPtr, currentMicUser, setCurrentMicUser, nullptr)                                 \
    P(qvlive::UserPtr, currentChatUser, setCurrentChatUser, nullptr)                               \
    P(qvlive::UserPtr, currentShareScreenUser, setCurrentShareScreenUser, nullptr)                 \
    P(qvlive::UserPtr, currentServerHandwrite, setCurrentServerHandwrite, nullptr)                 \
    P(qvlive::UserPtr, currentMicHandwrite, setCurrentMicHandwrite, nullptr)                       \
    P(qvlive::ShareFilePtr, currentShareFile, setCurrentShareFile, nullptr)                        \
    P(qvlive::ShareFilePtr, currentDibbling, setCurrentDibbling, nullptr)                          \
    P(platform::Value, currentSOFile, setCurrentSOFile, platform::Value::null())                   \
    P(qvlive::VotePtr, currentVote, setCurrentVote, nullptr)                                       \
    /* media-server connections */                                                                 \
    P(qvlive::NetConnectionPtr, publishVideoNetConnection, setPublishVideoNetConnection, nullptr)  \
    P(qvlive::NetConnectionPtr, videoNetConnection, setVideoNetConnection, nullptr)                \
    P(qvlive::NetConnectionPtr, red5NetConnection, setRed5NetConnection, nullptr)                  \
    /* timer handles and the desktop tray */                                                       \
    P(quint32, msnInt, setMsnInt, 0)                                                               \
    P(quint32, taskInt, setTaskInt, 0)                                                             \
    P(quint32, trayInt, setTrayInt, 0)                                                             \
    P(bool, trayFlag, setTrayFlag, false)                                                          \
    P(bool, defaultTrayIconFlag, setDefaultTrayIconFlag, false)                                    \
    P(bool, minimizedFlag, setMinimizedFlag, false)                                                \
    /* room entry and view flags */                                                                \
    P(bool, initRoomFlag, setInitRoomFlag, false)                                                  \
    P(bool, loadRoomDataFlag, setLoadRoomDataFlag, false)                                          \
    P(bool, showMessageDataFlag, setShowMessageDataFlag, false)                                    \
    P(bool, videosFullScreenFlag, setVideosFullScreenFlag, false)                                  \
    P(bool, checkPortFlag, setCheckPortFlag, true)                                                 \
    P(bool, wbControlEnabled, setWbControlEnabled, false)                                          \
    P(int, videosTile, setVideosTile, 0)                                                           \
    P(int, exitType, setExitType, 0)                                                               \
    P(int, notAlert, setNotAlert, 0)                                                               \
    P(bool, isCluster, setIsCluster, false)                                                        \
    /* times of the last accepted request, ms since the epoch */                                   \
    P(double, lastReConnectVideoTime, setLastReConnectVideoTime, 0)                                \
    P(double, limitMessageTime, setLimitMessageTime, 0)                                            \
    P(double, sendMessageTime, setSendMessageTime, 0)                                              \
    P(double, queueMicTime, setQueueMicTime, 0)                                                    \
    P(double, queueVideoMicTime, setQueueVideoMicTime, 0)                                          \
    P(double, queueVideosMicTime, setQueueVideosMicTime, 0)                                        \
    P(double, queueHWTime, setQueueHWTime, 0)                                                      \
    P(double, hwPhotographTime, setHwPhotographTime, 0)                                            \
    /* whiteboard tools, text and switches */                                                      \
    P(QString, wbSelectTool, setWbSelectTool, QStringLiteral(""))                                  \
    P(QString, serverSelectTool, setServerSelectTool, QStringLiteral(""))                          \
    P(QString, micSelectTool, setMicSelectTool, QStringLiteral(""))                                \
    P(int, timingRequestLen, setTimingRequestLen, 60000)                                           \
    P(int, textLeading, setTextLeading, 4)                                                         \
    P(QString, textBlank, setTextBlank, QStringLiteral("      "))                                  \
    P(double, cntMessage, setCntMessage, 0)                                                        \
    P(double, cntMessageWin, setCntMessageWin, 0)                                                  \
    P(QString, ptzFlag, setPtzFlag, QStringLiteral(""))                                            \
    P(int, softKeyboardRectWidth, setSoftKeyboardRectWidth, 0)                                     \
    P(int, softKeyboardRectHeight, setSoftKeyboardRectHeight, 0)                                   \
    P(double, currentFontSize, setCurrentFontSize, 16)                                             \
    P(QString, converType, setConverType, QStringLiteral(""))                                      \
    P(QString, encodeChineseFlag, setEncodeChineseFlag, QStringLiteral(""))                        \
    P(QString, replaceXmlDataFlag, setReplaceXmlDataFlag, QStringLiteral(""))                      \
    P(QString, hideMonitoringSelfVideoFlag, setHideMonitoringSelfVideoFlag, QStringLiteral(""))    \
    P(QString, limitRoomVideoFlag, setLimitRoomVideoFlag, QStringLiteral(""))
