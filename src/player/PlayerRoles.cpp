/*
 * Supplies two fixed PlayerRoles sets, one with the player names and one with the dibbling names,
 * along with numbers and flags that differ between them. PlayerWindow builds its layout from
 * shared().
 */
#include "player/PlayerRoles.h"

const PlayerRoles &PlayerRoles::shared()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Entries are matched by position, so swapping two of the same type would still compile.
    static const PlayerRoles roles{
        "playerWidth", "playerHeight", "playerControlHeight", "reduceWidth", "perSeekTime", "playerFlag", "loopPlay",
        "playerMutedFlag", "playerVolume", "currentPlayTime", "totalPlayTime", "bufferRectWidth", "bufferContainerWidth",
        "bytesLoaded", "bytesTotal", "bytesPlayed", "startBufferTime", "startInitBufferTime", "mediaPlayer",
        "uiVolumeVSlider", "playerWindowLayout",
        50, 50, 40, false, true, true, false, "PlayerWindow"};
    return roles;
}

const PlayerRoles &PlayerRoles::onDemand()
{
    static const PlayerRoles roles{
        "dibblingWidth", "dibblingHeight", "dibblingControlHeight", "reduceWidthDibbling", "perSeekTimeDibbling",
        "dibblingFlag", "loopPlayDibbling", "dibblingMutedFlag", "dibblingVolume", "currentPlayTimeDibbling",
        "totalPlayTimeDibbling", "bufferRectWidthDibbling", "bufferContainerWidthDibbling", "bytesLoadedDibbling",
        "bytesTotalDibbling", "bytesPlayedDibbling", "startBufferTimeDibbling", "startInitBufferTimeDibbling",
        "mediaDibbling", "uiDibblingVolumeVSlider", "dibblingWindowLayout",
        35, 37, 27, true, false, false, true, "DibblingWindowLayout"};
    return roles;
}
