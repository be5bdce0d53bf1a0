/*
 * Declares a classroom's settings as one property table and the record class built from it. Data
 * comes in through parseObject(), which fills a new Room from a FieldSource by the name lists in
 * Room.cpp, and goes out through the conversions inherited from ObservableRecord, which walk the
 * property names instead. The table and those lists must therefore be kept in step: a property
 * added only to the table shows up in toValue() but is never read from a source. Buffer times stay
 * in tenths of a second in the record, and bufferSeconds() converts them when a stream needs them.
 */
#pragma once

#include "vo/ObservableRecord.h"

// One classroom's settings and shared state as the web application and the media server
// describe it. Switches and flags are numbers (1 on, 0 off); `roomLayout` and `videosLayout`
// carry the cell counts as text.
#define ROOM_PROPERTIES(P)                                                                         \
    P(QString, id, setId, QStringLiteral(""))                                                      \
    P(QString, name, setName, QStringLiteral(""))                                                  \
    P(QString, roomName, setRoomName, QStringLiteral(""))                                          \
    P(double, roomMaxUsers, setRoomMaxUsers, 0)                                                    \
    P(double, discussFlag, setDiscussFlag, 0)                                                      \
    P(double, videosFlag, setVideosFlag, 0)                                                        \
    P(double, roomMode, setRoomMode, 0)                                                            \
    P(QString, roomLayout, setRoomLayout, QStringLiteral(""))                                      \
    P(QString, videosLayout, setVideosLayout, QStringLiteral(""))                                  \
    P(QString, currentNavigator, setCurrentNavigator, QStringLiteral(""))                          \
    P(double, videosTile, setVideosTile, 0)                                                        \
    P(double, autoMic, setAutoMic, 0)                                                              \
    P(double, roomMicNO, setRoomMicNO, 0)                                                          \
    P(double, synch, setSynch, 0)                                                                  \
    P(double, bandwidthMode, setBandwidthMode, 0)                                                  \
    P(double, lock, setLock, 0)                                                                    \
    P(double, sysLock, setSysLock, 0)                                                              \
    P(double, dibbling, setDibbling, 0)                                                            \
    P(double, callFlag, setCallFlag, 0)                                                            \
    P(double, downloadFlag, setDownloadFlag, 1)                                                    \
    P(double, visitor, setVisitor, 0)                                                              \
    P(double, showReg, setShowReg, 0)                                                              \
    P(double, forbidPrivateChatFlag, setForbidPrivateChatFlag, 0)                                  \
    P(QString, rtmptChat, setRtmptChat, QStringLiteral(""))                                        \
    P(QString, rtmptVideo, setRtmptVideo, QStringLiteral(""))                                      \
    P(QString, rtmptRecord, setRtmptRecord, QStringLiteral(""))                                    \
    P(QString, httpRecord, setHttpRecord, QStringLiteral(""))                                      \
    P(QString, fileServer, setFileServer, QStringLiteral(""))                                      \
    P(QString, fileRootDir, setFileRootDir, QStringLiteral(""))                                    \
    P(QString, photographURL, setPhotographURL, QStringLiteral(""))                                \
    P(QString, photographPath, setPhotographPath, QStringLiteral(""))                              \
    P(QString, note, setNote, QStringLiteral(""))                                                  \
    P(QString, loginImageURL, setLoginImageURL, QStringLiteral(""))                                \
    P(double, screenWidth, setScreenWidth, 640)                                                    \
    P(double, screenHeight, setScreenHeight, 480)                                                   \
    P(double, wbCurrentTab, setWbCurrentTab, 0)                                                    \
    P(double, wbScale, setWbScale, 0)                                                              \
    P(double, ssScale, setSsScale, 0)                                                              \
    P(double, limitAllVideoFlag, setLimitAllVideoFlag, 0)                                          \
    P(double, limitAllAudioFlag, setLimitAllAudioFlag, 0)                                          \
    P(double, limitAllMessageFlag, setLimitAllMessageFlag, 0)                                      \
    P(double, showCustomerInRoom, setShowCustomerInRoom, 0)                                        \
    P(double, bufferTime, setBufferTime, 0)                                                        \
    P(QString, endRoomTime, setEndRoomTime, QStringLiteral(""))                                    \
    P(QString, creator, setCreator, QStringLiteral(""))                                            \
    P(double, rightWidth, setRightWidth, 0)                                                        \
    P(double, defaultRightWidth, setDefaultRightWidth, 0)                                          \
    P(double, switchVideoFlag, setSwitchVideoFlag, 0)                                              \
    P(double, monitoringFlag, setMonitoringFlag, 0)                                                \
    P(double, pollingFlag, setPollingFlag, 0)                                                      \
    P(double, pollingLength, setPollingLength, 0)                                                  \
    P(double, listenFlag, setListenFlag, 0)                                                        \
    P(double, listenTime, setListenTime, 0)                                                        \
    P(QString, zoomUserID, setZoomUserID, QStringLiteral(""))                                      \
    P(double, ssVideoFlag, setSsVideoFlag, 0)                                                      \
    P(double, hwVideoFlag, setHwVideoFlag, 0)                                                      \
    P(double, onlyToAdminChatFlag, setOnlyToAdminChatFlag, 0)                                      \
    P(double, approvalChatFlag, setApprovalChatFlag, 0)                                            \
    P(QString, rollcallID, setRollcallID, QStringLiteral(""))                                      \
    P(QString, rollcallName, setRollcallName, QStringLiteral(""))

// Parsing runs in steps: the first name list, then showReg and downloadFlag by hand, then the
// second list, then a correction that puts monitoringFlag back to 0 when the source has it null.
// The correction must stay after the second list, which copies that field too. The results of both
// fills are ignored, so a name without a property ends its own list early, and the later names of
// that list keep their initial values while the other list still runs. Room does not override
// secretFields(), so toEventValue() carries the same fields as toValue() and debugString() masks
// nothing.
class Room : public ObservableRecord
{
    Q_OBJECT
    CLASSROOM_PROPERTIES(Room, ROOM_PROPERTIES)

public:
    // Must stay public and callable without arguments, since parseRecord() creates the record with
    // std::make_shared<R>(). The last column of the table gives the initial values, for example a
    // 640 by 480 screen and downloadFlag 1. They are not always what parsing gives: showReg starts
    // at 0 and stays 0 for a missing source, but becomes 1 when a source is present and has it
    // null.
    Room();
    // The override compiles only while the base destructor is virtual, which also lets a Room be
    // deleted through a base pointer with its own members destroyed. The body is defaulted in
    // Room.cpp, so declaration and definition have to be changed together.
    ~Room() override;

    // A new record from the `room` element of the "roomInfo" reply or the `room` object of the
    // room data. `showReg` and `downloadFlag` are 1 when the source leaves them null. Never
    // fails: a missing source gives the initial values.
    static std::shared_ptr<Room> parseObject(const FieldSource &source);

    // A buffer time as rooms, the buffer notification and the remote settings give it (tenths
    // of a second) in the seconds that streams take. A peer may send anything: not a positive
    // number gives 0, and at most 60 s.
    static double bufferSeconds(double tenths);
};
