/*
 * Builds the two fixed role tables, one for each player, and hands out references to them. Each
 * table is made on the first call of its accessor and stays unchanged until the program ends. The
 * initialisers are positional, so their order must match the struct's field order exactly:
 * neighbouring fields share a type, and two swapped names would still compile.
 */
#include "model/PlayerRoles.h"

const PlayerRoles &PlayerRoles::shared()
{
    // isShared() compares addresses with this one object, so a copy of the table would not count
    // as shared.
    static const PlayerRoles roles{
        "playerWidth", "playerHeight", "playerControlHeight", "reduceWidth", "perSeekTime", "playerFlag", "loopPlay",
        "playerMutedFlag", "playerVolume", "currentPlayTime", "totalPlayTime", "bufferRectWidth", "bufferContainerWidth",
        "bytesLoaded", "bytesTotal", "bytesPlayed", "startBufferTime", "startInitBufferTime", "mediaPlayer",
        "uiVolumeVSlider", "playerWindowLayout", "playerUrl", "playerErrorFlag", "playerRectWidth", "playerState",
        "bufferCount", "minBufferBytes", "maxBufferBytes",
        50, 50, 40, false, true, true, "PlayerWindow"};
    return roles;
}

const PlayerRoles &PlayerRoles::onDemand()
{
    // The three nulls fall on bufferCount, minBufferBytes and maxBufferBytes, so a reader of those
    // names must test for null first.
    static const PlayerRoles roles{
        "dibblingWidth", "dibblingHeight", "dibblingControlHeight", "reduceWidthDibbling", "perSeekTimeDibbling",
        "dibblingFlag", "loopPlayDibbling", "dibblingMutedFlag", "dibblingVolume", "currentPlayTimeDibbling",
        "totalPlayTimeDibbling", "bufferRectWidthDibbling", "bufferContainerWidthDibbling", "bytesLoadedDibbling",
        "bytesTotalDibbling", "bytesPlayedDibbling", "startBufferTimeDibbling", "startInitBufferTimeDibbling",
        "mediaDibbling", "uiDibblingVolumeVSlider", "dibblingWindowLayout", "dibblingUrl", "dibblingErrorFlag",
        "dibblingRectWidth", "dibblingState", nullptr, nullptr, nullptr,
        35, 37, 27, true, false, false, "DibblingWindowLayout"};
    return roles;
}
