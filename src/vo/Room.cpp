#include "vo/Room.h"

#include <algorithm>
#include <cmath>

CLASSROOM_PROPERTY_TABLE(Room, ROOM_PROPERTIES)

// Out of line: the records have dozens of members, which every user of the class would
// otherwise construct and destroy in its own code.
Room::Room() = default;
Room::~Room() = default;

std::shared_ptr<Room> Room::parseObject(const FieldSource &source)
{
    static const QStringList order{
        "id", "name", "roomName", "roomMaxUsers", "discussFlag", "videosFlag", "roomMode", "roomLayout",
        "videosLayout", "currentNavigator", "videosTile", "autoMic", "roomMicNO", "visitor", "synch",
        "bandwidthMode", "lock", "sysLock", "dibbling", "callFlag", "forbidPrivateChatFlag", "rtmptChat",
        "rtmptVideo", "rtmptRecord", "httpRecord", "fileServer", "fileRootDir", "photographURL",
        "photographPath", "note", "loginImageURL"};
    static const QStringList rest{
        "screenWidth", "screenHeight", "limitAllVideoFlag", "limitAllAudioFlag", "limitAllMessageFlag",
        "showCustomerInRoom", "wbCurrentTab", "wbScale", "ssScale", "bufferTime", "endRoomTime", "creator",
        "rightWidth", "defaultRightWidth", "switchVideoFlag", "monitoringFlag", "pollingFlag",
        "pollingLength", "listenFlag", "listenTime", "zoomUserID", "ssVideoFlag", "hwVideoFlag",
        "onlyToAdminChatFlag", "approvalChatFlag", "rollcallID", "rollcallName"};

    auto room = parseRecord<Room>(source, order);
    if (source.isMissing())
        return room;
    // Both switches count as on when the server says nothing about them.
    room->setShowReg(source.isNull("showReg") ? 1 : source.number("showReg"));
    room->setDownloadFlag(source.isNull("downloadFlag") ? 1 : source.number("downloadFlag"));
    RecordCodec::fill(*room, source, rest);
    // A room the server sends without the flag is not monitored (NaN would lock everyone but
    // the presenter out of the stage and the wall).
    if (source.isNull(QStringLiteral("monitoringFlag")))
        room->setMonitoringFlag(0);
    return room;
}

double Room::bufferSeconds(double tenths)
{
    if (!std::isfinite(tenths) || tenths <= 0)
        return 0;
    return std::min(tenths * 0.1, 60.0);
}
