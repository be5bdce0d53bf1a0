/*
 * Describes two media players as rows of one table, the shared player first and the on-demand
 * player after it. The two sets have no row in common, so a change to one player's volume,
 * position or state leaves the other's as it was. A macro P supplied by the caller turns the rows
 * into code, and QVLIVE_MODEL_PROPERTIES feeds them to it after the view block. Window, control
 * bar and arithmetic meet in these values instead of passing them to one another, so whoever
 * changes one must expect the others to read it.
 */
#pragma once

// Room model state of the shared-media player (sizes in pixels, times in seconds, byte counts in
// bytes), then the on-demand player's mirror of it. The player window, its control bar and the
// model's sizing and buffering arithmetic all read and write these.
// Rows: P(Type, name, setterName, initial), in declaration order.

#include "model/QvliveModelTypes.h"

// The mirror is not exact. The on-demand player starts with a control height of 44 instead of 70
// and a seek step of 10 instead of 20, and it has no rows for the buffer count or the byte limits.
// Its names do not follow one pattern either: autoPlay becomes autoPlayDibbling, but playerUrl
// becomes dibblingUrl. Totals start at 0, so a share such as bytesLoaded / bytesTotal is 0 / 0, a
// NaN, until a total is set; 300000 of 600000 then gives 0.5. The URLs start as null strings and
// the states as empty ones, so test with isEmpty(), which covers both.
#define QVLIVE_MODEL_PLAYER_STATE(P)                                                               \
    /* shared player: objects */                                                                   \
    P(qvlive::ViewRef, playerWindowLayout, setPlayerWindowLayout, nullptr)                         \
    P(qvlive::ObjectRef, mediaPlayer, setMediaPlayer, nullptr)                                     \
    P(qvlive::ViewRef, uiVolumeVSlider, setUiVolumeVSlider, nullptr)                               \
    /* shared player: size and controls */                                                        \
    P(double, playerWidth, setPlayerWidth, 0)                                                      \
    P(double, playerHeight, setPlayerHeight, 0)                                                    \
    P(bool, autoPlay, setAutoPlay, true)                                                           \
    P(bool, loopPlay, setLoopPlay, false)                                                          \
    P(double, playerControlHeight, setPlayerControlHeight, 70)                                     \
    P(double, reduceWidth, setReduceWidth, 32)                                                     \
    P(double, perSeekTime, setPerSeekTime, 20)                                                     \
    P(double, bufferRectWidth, setBufferRectWidth, 0)                                              \
    P(double, playerRectWidth, setPlayerRectWidth, 0)                                              \
    P(double, bufferContainerWidth, setBufferContainerWidth, 0)                                    \
    P(QString, playerUrl, setPlayerUrl, QString())                                                 \
    P(double, playerVolume, setPlayerVolume, 1)                                                    \
    /* shared player: progress and state */                                                        \
    P(double, bytesTotal, setBytesTotal, 0)                                                        \
    P(double, bytesLoaded, setBytesLoaded, 0)                                                      \
    P(double, bytesPlayed, setBytesPlayed, 0)                                                      \
    P(double, currentPlayTime, setCurrentPlayTime, 0)                                              \
    P(double, currentBufferTime, setCurrentBufferTime, 0)                                          \
    P(double, totalPlayTime, setTotalPlayTime, 0)                                                  \
    P(QString, playerState, setPlayerState, QStringLiteral(""))                                    \
    P(bool, playerFlag, setPlayerFlag, false)                                                      \
    P(bool, playerMutedFlag, setPlayerMutedFlag, false)                                            \
    P(QString, tmpValue, setTmpValue, QStringLiteral(""))                                          \
    /* shared player: buffering */                                                                 \
    P(int, startInitBufferTime, setStartInitBufferTime, 20)                                        \
    P(int, startBufferTime, setStartBufferTime, 0)                                                 \
    P(bool, playerErrorFlag, setPlayerErrorFlag, false)                                            \
    P(int, bufferCount, setBufferCount, 0)                                                         \
    P(double, maxInitBufferBytes, setMaxInitBufferBytes, 500000)                                   \
    P(double, minInitBufferBytes, setMinInitBufferBytes, 100000)                                   \
    P(double, minStepBufferBytes, setMinStepBufferBytes, 20000)                                    \
    P(double, maxBufferBytes, setMaxBufferBytes, 0)                                                \
    P(double, minBufferBytes, setMinBufferBytes, 0)                                                \
    /* on-demand player */                                                                         \
    P(qvlive::ViewRef, dibblingWindowLayout, setDibblingWindowLayout, nullptr)                     \
    P(qvlive::ObjectRef, mediaDibbling, setMediaDibbling, nullptr)                                 \
    P(qvlive::ViewRef, uiDibblingVolumeVSlider, setUiDibblingVolumeVSlider, nullptr)               \
    P(double, dibblingWidth, setDibblingWidth, 0)                                                  \
    P(double, dibblingHeight, setDibblingHeight, 0)                                                \
    P(bool, autoPlayDibbling, setAutoPlayDibbling, true)                                           \
    P(bool, loopPlayDibbling, setLoopPlayDibbling, false)                                          \
    P(double, dibblingControlHeight, setDibblingControlHeight, 44)                                 \
    P(double, reduceWidthDibbling, setReduceWidthDibbling, 32)                                     \
    P(double, perSeekTimeDibbling, setPerSeekTimeDibbling, 10)                                     \
    P(double, bufferRectWidthDibbling, setBufferRectWidthDibbling, 0)                              \
    P(double, dibblingRectWidth, setDibblingRectWidth, 0)                                          \
    P(double, bufferContainerWidthDibbling, setBufferContainerWidthDibbling, 0)                    \
    P(QString, dibblingUrl, setDibblingUrl, QString())                                             \
    P(double, dibblingVolume, setDibblingVolume, 1)                                                \
    P(double, bytesTotalDibbling, setBytesTotalDibbling, 0)                                        \
    P(double, bytesLoadedDibbling, setBytesLoadedDibbling, 0)                                      \
    P(double, bytesPlayedDibbling, setBytesPlayedDibbling, 0)                                      \
    P(double, currentPlayTimeDibbling, setCurrentPlayTimeDibbling, 0)                              \
    P(double, currentBufferTimeDibbling, setCurrentBufferTimeDibbling, 0)                          \
    P(double, totalPlayTimeDibbling, setTotalPlayTimeDibbling, 0)                                  \
    P(QString, dibblingState, setDibblingState, QStringLiteral(""))                                \
    P(bool, dibblingFlag, setDibblingFlag, false)                                                  \
    P(bool, dibblingMutedFlag, setDibblingMutedFlag, false)                                        \
    P(QString, tmpValueDibbling, setTmpValueDibbling, QStringLiteral(""))                          \
    P(int, startInitBufferTimeDibbling, setStartInitBufferTimeDibbling, 20)                        \
    P(int, startBufferTimeDibbling, setStartBufferTimeDibbling, 0)                                 \
    P(bool, dibblingErrorFlag, setDibblingErrorFlag, false)
