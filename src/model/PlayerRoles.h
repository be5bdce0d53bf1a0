#pragma once

// What tells the shared-media player from its on-demand twin: the room-model properties each
// one reads and writes, and the few sizes and behaviours in which their layouts differ. One
// layout, one volume pop-up, one set of controls and one progress rule serve both through this
// table.
struct PlayerRoles
{
    // Model properties
    const char *width;
    const char *height;
    const char *controlHeight;
    const char *reduceWidth;
    const char *perSeekTime;
    const char *playing;
    const char *loop;
    const char *muted;
    const char *volume;
    const char *currentTime;
    const char *totalTime;
    const char *bufferRectWidth;
    const char *bufferContainerWidth;
    const char *bytesLoaded;
    const char *bytesTotal;
    const char *bytesPlayed;
    const char *startBufferTime;
    const char *startInitBufferTime;
    const char *media;          // the media-playback object
    const char *volumePopup;    // the model's reference to the volume pop-up
    const char *layoutRef;      // the model's reference to the layout
    const char *url;            // the address being played
    const char *errorFlag;      // the read failure of this address was told
    const char *playedRect;     // width of the played part of the track
    const char *state;          // the engine's last state name
    // The buffering rule's per-file figures, kept in the model by the shared player only
    // (null: the progress rule keeps them to itself).
    const char *bufferCount;
    const char *minBufferBytes;
    const char *maxBufferBytes;

    // Layout
    int playCellWidth;          // 50 shared, 35 on demand
    int groupCellWidth;         // volume, loop, full-screen and close cells
    int controlRowHeight;       // 40 shared, 27 on demand
    bool hoverOnToggles;        // play/pause, loop and full screen show hover pictures too
    bool tiledControlRow;       // the control row's background picture (shared only)
    bool closeOnlyForManagers;  // the close cell only for administrators and the microphone holder
    const char *objectName;

    bool isShared() const { return this == &shared(); }

    static const PlayerRoles &shared();
    static const PlayerRoles &onDemand();
};
