/*
 * Supplies a row table as a macro, expanded by passing in a macro P that turns each row's four
 * arguments into code. The model's methods then work through the generated accessors:
 * updateUserListEntry() hands userList() to updateListUser(), and rebuildTipsList() fills a local
 * QStringList before setTipsList() stores it in one step. Rows that start as nullptr have no
 * object until something assigns one. The constructor's createTimers() sets up other timers and
 * leaves timeTimer and serverTimeTimer null, and startTimer() returns at once for a null timer, so
 * either must be assigned before a start has an effect.
 */
#pragma once

// Room model state, third block: the room's lists, the tips, the display and notice settings,
// the ring channel, the publishing settings, the ring-tone addresses, the local store names and
// the time fields. Every list starts empty and unsorted. Rows: P(Type, name, setterName,
// initial), in declaration order.

#include "model/QvliveModelTypes.h"

// The initial value is pasted as an expression, so newList() is written out in every list row and
// evaluated separately for each property instead of one handle being shared. tipsList differs from
// the other lists: it is a plain QStringList, replaced whole. A tip count of 3 stores Tip1 to
// Tip3, 250 is cut to 100 entries, and 0 or less stores an empty list. Flags don't share one
// default: the four min flags start true and the three shield flags false, so a new row must state
// its own. The int rows start at 0 except pi, which starts at 1.
#define QVLIVE_MODEL_LIST_STATE(P)                                                                 \
    /* lists */                                                                                    \
    P(qvlive::ListPtr, roomList, setRoomList, qvlive::newList())                                   \
    P(qvlive::ListPtr, userList, setUserList, qvlive::newList())                                   \
    P(qvlive::ListPtr, userListComboBox, setUserListComboBox, qvlive::newList())                   \
    P(qvlive::ListPtr, faceList, setFaceList, qvlive::newList())                                   \
    P(qvlive::ListPtr, shareFileList, setShareFileList, qvlive::newList())                         \
    P(qvlive::ListPtr, messageList, setMessageList, qvlive::newList())                             \
    P(qvlive::ListPtr, tmpVideoList, setTmpVideoList, qvlive::newList())                           \
    P(qvlive::ListPtr, videoList, setVideoList, qvlive::newList())                                 \
    P(qvlive::ListPtr, videoUserList, setVideoUserList, qvlive::newList())                         \
    P(qvlive::ListPtr, tmpVideosList, setTmpVideosList, qvlive::newList())                         \
    P(qvlive::ListPtr, videosList, setVideosList, qvlive::newList())                               \
    P(qvlive::ListPtr, videosUserList, setVideosUserList, qvlive::newList())                       \
    P(qvlive::ListPtr, deployUserList, setDeployUserList, qvlive::newList())                       \
    P(qvlive::ListPtr, tmpDeployUserList, setTmpDeployUserList, qvlive::newList())                 \
    P(qvlive::ListPtr, rollcallList, setRollcallList, qvlive::newList())                           \
    P(qvlive::ListPtr, tmpRollcallList, setTmpRollcallList, qvlive::newList())                     \
    P(qvlive::ListPtr, pollingList, setPollingList, qvlive::newList())                             \
    P(qvlive::ListPtr, tmpPollingList, setTmpPollingList, qvlive::newList())                       \
    P(qvlive::ListPtr, wbPageList, setWbPageList, qvlive::newList())                               \
    P(qvlive::ListPtr, wbList, setWbList, qvlive::newList())                                       \
    P(qvlive::ListPtr, voteOptionList, setVoteOptionList, qvlive::newList())                       \
    P(qvlive::ListPtr, myRoomList, setMyRoomList, qvlive::newList())                               \
    P(qvlive::ListPtr, onlineRoomList, setOnlineRoomList, qvlive::newList())                       \
    P(qvlive::ListPtr, oneRoomList, setOneRoomList, qvlive::newList())                             \
    P(qvlive::ListPtr, manyRoomList, setManyRoomList, qvlive::newList())                           \
    P(qvlive::ListPtr, myFaqList, setMyFaqList, qvlive::newList())                                 \
    P(qvlive::ListPtr, faqList, setFaqList, qvlive::newList())                                     \
    P(qvlive::ListPtr, gradeList, setGradeList, qvlive::newList())                                 \
    P(qvlive::ListPtr, subjectList, setSubjectList, qvlive::newList())                             \
    P(qvlive::ListPtr, answerList, setAnswerList, qvlive::newList())                               \
    P(qvlive::ListPtr, reserveList, setReserveList, qvlive::newList())                             \
    P(qvlive::ListPtr, reserveReplyList, setReserveReplyList, qvlive::newList())                   \
    P(qvlive::ListPtr, msnList, setMsnList, qvlive::newList())                                     \
    /* tips, display settings and server lines */                                                  \
    P(QStringList, tipsList, setTipsList, QStringList())                                           \
    P(bool, cbBandwidthMode, setCbBandwidthMode, false)                                            \
    P(bool, cbSynchOperate, setCbSynchOperate, false)                                              \
    P(bool, minSelfVideoFlag, setMinSelfVideoFlag, true)                                           \
    P(bool, minVideoFlag, setMinVideoFlag, true)                                                   \
    P(bool, minShareScreenFlag, setMinShareScreenFlag, true)                                       \
    P(bool, minHandwriteFlag, setMinHandwriteFlag, true)                                           \
    P(qvlive::ListPtr, lineList, setLineList, qvlive::newList())                                   \
    P(qvlive::ListPtr, remoteLineList, setRemoteLineList, qvlive::newList())                       \
    /* notice settings and device flag */                                                          \
    P(bool, shieldTurnoverFlag, setShieldTurnoverFlag, false)                                      \
    P(bool, shieldEnterSoundFlag, setShieldEnterSoundFlag, false)                                  \
    P(bool, shieldSystemInfoFlag, setShieldSystemInfoFlag, false)                                  \
    P(bool, messageRemindingFlag, setMessageRemindingFlag, true)                                   \
    P(bool, screenShotHideFlag, setScreenShotHideFlag, true)                                       \
    P(bool, openDeviceFlag, setOpenDeviceFlag, false)                                              \
    P(bool, showPromptFlag, setShowPromptFlag, true)                                               \
    P(bool, showMsnFlag, setShowMsnFlag, true)                                                     \
    /* ring channel, publishing settings, ring tones, store names and time fields */               \
    P(qvlive::SoundChannelPtr, soundChannel, setSoundChannel, nullptr)                             \
    P(qvlive::H264SettingsPtr, h264Settings, setH264Settings, nullptr)                             \
    P(int, vsa, setVsa, 0)                                                                         \
    P(int, pi, setPi, 1)                                                                           \
    P(QString, ringUrl, setRingUrl, QStringLiteral(""))                                            \
    P(QString, micRingUrl, setMicRingUrl, QStringLiteral(""))                                      \
    P(QString, callRingUrl, setCallRingUrl, QStringLiteral(""))                                    \
    P(QString, msgRingUrl, setMsgRingUrl, QStringLiteral(""))                                      \
    P(QString, settingLocalSOName, setSettingLocalSOName, QStringLiteral(""))                      \
    P(QString, fontLocalSOName, setFontLocalSOName, QStringLiteral(""))                            \
    P(qvlive::TimerPtr, timeTimer, setTimeTimer, nullptr)                                          \
    P(int, timeCount, setTimeCount, 0)                                                             \
    P(int, serverUpdateTime, setServerUpdateTime, 0)                                               \
    P(qvlive::TimerPtr, serverTimeTimer, setServerTimeTimer, nullptr)
