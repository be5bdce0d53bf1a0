/*
 * Holds one block of the room model's state as a table in macro form. It creates no variable or
 * function itself: the caller passes in a macro P, which is applied to each row and decides what
 * the row becomes. The same table can therefore yield members, accessors or other per-property
 * code without the lists drifting apart. The block reaches the model through
 * QVLIVE_MODEL_PROPERTIES, which strings it together with the other blocks. The double click on
 * the own video works on its first row, through camIndex() and setCamIndex().
 */
#pragma once

// Room model state, fifth block: the local camera and microphone settings and the playback
// volume (most kept in the media settings store under these names), the guard against echoing
// synchronised operations, the chat's display state and typing font (kept in the font store),
// the playback buffer time and values copied from the web configuration for saving, recording,
// class start and the line speed test. Rows: P(Type, name, setterName, initial).

#include "model/QvliveModelTypes.h"

// The names are pasted in as written, so correcting a spelling such as videoModeWitdh also means
// changing the code that uses it. The font colour starts as NaN, which differs from each real
// number, 0 included; it also compares unequal to itself, so test it with an isnan check and not
// with ==. Integer rows such as frameRate, liveWidth and liveHeight start at 0 and need a check
// before they are used as divisors. startClassFlag is text despite its name and starts empty. The
// recording texts "00:00:00" agree with their counters' 0, so reset both together.
#define QVLIVE_MODEL_MEDIA_STATE(P)                                                                \
    /* media settings */                                                                           \
    P(int, camIndex, setCamIndex, 0)                                                               \
    P(int, micIndex, setMicIndex, 0)                                                               \
    P(int, videoModeWitdh, setVideoModeWitdh, 0)                                                   \
    P(int, videoModeHeigth, setVideoModeHeigth, 0)                                                 \
    P(int, videoModeFPS, setVideoModeFPS, 0)                                                       \
    P(int, videoQuality, setVideoQuality, 0)                                                       \
    P(int, videoBandwidth, setVideoBandwidth, 0)                                                   \
    P(int, defaultVideoBandwidth, setDefaultVideoBandwidth, 0)                                     \
    P(int, videoKeyFrame, setVideoKeyFrame, 0)                                                     \
    P(int, audioRate, setAudioRate, 11)                                                            \
    P(int, encodeQuality, setEncodeQuality, 6)                                                     \
    P(int, silenceLevel, setSilenceLevel, 8)                                                       \
    P(int, ssQuality, setSsQuality, 0)                                                             \
    P(double, noiseSuppressionLevel, setNoiseSuppressionLevel, -25)                                \
    P(int, audioGain, setAudioGain, 50)                                                            \
    P(double, soundVolume, setSoundVolume, 0.6)                                                    \
    P(double, tmpSoundVolume, setTmpSoundVolume, 0.6)                                              \
    /* synchronised operations */                                                                  \
    P(bool, synchOperateContinue, setSynchOperateContinue, true)                                   \
    /* chat display */                                                                             \
    P(bool, scrollFlag, setScrollFlag, true)                                                       \
    P(bool, privateChatFlag, setPrivateChatFlag, false)                                            \
    P(bool, maxMessageWinFlag, setMaxMessageWinFlag, false)                                        \
    P(bool, msgBoxThumbMinHeightFlag, setMsgBoxThumbMinHeightFlag, false)                          \
    P(bool, msgBoxWinThumbMinHeightFlag, setMsgBoxWinThumbMinHeightFlag, false)                    \
    P(bool, scrollDownFlag, setScrollDownFlag, false)                                              \
    P(bool, switchVideoFlag, setSwitchVideoFlag, false)                                            \
    P(bool, switchHandwriteFlag, setSwitchHandwriteFlag, false)                                    \
    /* chat font */                                                                                \
    P(QString, fontFamily, setFontFamily, QStringLiteral(""))                                      \
    P(int, fontSize, setFontSize, 0)                                                               \
    P(int, fontWeight, setFontWeight, 0)                                                           \
    P(int, fontItalic, setFontItalic, 0)                                                           \
    P(int, fontUnderline, setFontUnderline, 0)                                                     \
    P(double, fontColor, setFontColor, qvlive::nan())                                              \
    /* live address and playback */                                                                \
    P(QString, liveUrl, setLiveUrl, QStringLiteral(""))                                            \
    P(int, liveWidth, setLiveWidth, 0)                                                             \
    P(int, liveHeight, setLiveHeight, 0)                                                           \
    P(double, bufferTime, setBufferTime, 0)                                                        \
    P(int, frameRate, setFrameRate, 0)                                                             \
    /* saving, recording and class start */                                                        \
    P(bool, saveWBFlag, setSaveWBFlag, false)                                                      \
    P(bool, saveVoteFlag, setSaveVoteFlag, false)                                                  \
    P(int, tmpCount, setTmpCount, 0)                                                               \
    P(int, recordScreen, setRecordScreen, 0)                                                       \
    P(int, recordScreenWidth, setRecordScreenWidth, 0)                                             \
    P(int, recordScreenHeight, setRecordScreenHeight, 0)                                           \
    P(QString, recordTimeText, setRecordTimeText, QStringLiteral("00:00:00"))                      \
    P(int, recordTimeCount, setRecordTimeCount, 0)                                                 \
    P(QString, recordType, setRecordType, QStringLiteral(""))                                      \
    P(QString, recordPublicFile, setRecordPublicFile, QStringLiteral(""))                          \
    P(QString, recordName, setRecordName, QStringLiteral(""))                                      \
    P(QString, recordFileName, setRecordFileName, QStringLiteral(""))                              \
    P(QString, mixingUrl, setMixingUrl, QStringLiteral(""))                                        \
    P(QString, mixRecordTimeText, setMixRecordTimeText, QStringLiteral("00:00:00"))                \
    P(int, mixRecordTimeCount, setMixRecordTimeCount, 0)                                           \
    P(QString, startClassFlag, setStartClassFlag, QStringLiteral(""))                              \
    P(QString, speedTestTip, setSpeedTestTip, QStringLiteral(""))                                  \
    P(QString, remoteSpeedTestTip, setRemoteSpeedTestTip, QStringLiteral(""))
