/*
 * Supplies a table as a macro that produces no code until a caller passes in another macro as P,
 * which then receives a type, a getter name, a setter name and an initial value for each row.
 * QvliveModelLocator reaches these values through the accessors named in the rows. Its
 * setRoomSize() stores roomWidth and roomHeight, then derives roomMainHeight, and from that
 * roomMessageHeight and videosMessageHeight. applyRoomViewCaps() reads the stored room size to
 * limit camPhotoWidth and to choose camPhotoWinHeight, so setRoomSize() has to run first: with
 * roomWidth still 0 the cap would be -100, and a photo width of 0 would become -100.
 */
#pragma once

// Room model state, fourth block: camera photos and roll calls, the chat's length limit and the
// local microphone level, the screen-share, handwriting and photo camera settings, the room
// password state, limits from the web configuration, the client download addresses, the sizes of
// the room's areas and the launch and login parameters. `password` and `roomPassword` are
// secrets: nothing prints them. Rows: P(Type, name, setterName, initial), in declaration order.

#include "model/QvliveModelTypes.h"

// Each row but the last needs its closing backslash, and notes between rows must be block
// comments: lines are joined before comments are removed, so a line comment would swallow every
// later row. Rows have no separator, so P's expansion must bring its own. A comma outside
// parentheses would split an argument. The sum 35 + 31 arrives unevaluated and gives 66; an
// expansion that puts it in a larger expression needs parentheses. The constructor then sets
// reduceVideosWidth and reduceVideosHeight again from the DEFAULT_ constants, so a change to 322
// or 66 here alone doesn't last past construction.
#define QVLIVE_MODEL_DEVICE_STATE(P)                                                               \
    P(bool, photographingFlag, setPhotographingFlag, false)                                        \
    P(bool, ssPhotographingFlag, setSsPhotographingFlag, false)                                    \
    P(bool, hwPhotographingFlag, setHwPhotographingFlag, false)                                    \
    P(bool, rollcallFlag, setRollcallFlag, false)                                                  \
    P(QString, rollcallFileName, setRollcallFileName, QStringLiteral(""))                          \
    P(int, rollcallTotal, setRollcallTotal, 0)                                                     \
    P(int, rollcallSignTotal, setRollcallSignTotal, 0)                                             \
    P(int, messageMaxChars, setMessageMaxChars, 0)                                                 \
    P(double, localMicActivityLevel, setLocalMicActivityLevel, 0)                                  \
    P(QString, mmsDirectory, setMmsDirectory, QStringLiteral(""))                                  \
    P(QString, camSSName, setCamSSName, QStringLiteral(""))                                        \
    P(double, camSSWidth, setCamSSWidth, 0)                                                        \
    P(double, camSSHeight, setCamSSHeight, 0)                                                      \
    P(QString, camSSSize, setCamSSSize, QStringLiteral(""))                                        \
    P(double, camHWIndex, setCamHWIndex, -1)                                                       \
    P(QString, camHWNames, setCamHWNames, QStringLiteral(""))                                      \
    P(QString, camHWName, setCamHWName, QStringLiteral(""))                                        \
    P(double, camHWMinWidth, setCamHWMinWidth, 0)                                                  \
    P(double, camHWMinHeight, setCamHWMinHeight, 0)                                                \
    P(double, camHWWidth, setCamHWWidth, 0)                                                        \
    P(double, camHWHeight, setCamHWHeight, 0)                                                      \
    P(int, camHWQuality, setCamHWQuality, 0)                                                       \
    P(QString, camHWBuyUrl, setCamHWBuyUrl, QStringLiteral(""))                                    \
    P(double, camPhotoWinHeight, setCamPhotoWinHeight, 0)                                          \
    P(double, camPhotoWidth, setCamPhotoWidth, 0)                                                  \
    P(double, camPhotoHeight, setCamPhotoHeight, 0)                                                \
    P(double, roomPwd, setRoomPwd, 0)                                                              \
    P(QString, roomPassword, setRoomPassword, QStringLiteral(""))                                  \
    P(double, modifyFileTitleFlag, setModifyFileTitleFlag, 0)                                      \
    P(QString, modifyFileID, setModifyFileID, QStringLiteral(""))                                  \
    P(QString, modifyFileTitle, setModifyFileTitle, QStringLiteral(""))                            \
    P(QString, exeProcessName, setExeProcessName, QStringLiteral(""))                              \
    P(double, killProcessTime, setKillProcessTime, 0)                                              \
    P(bool, userListFlag, setUserListFlag, false)                                                  \
    P(double, userListHeight, setUserListHeight, 0)                                                \
    P(double, userDeployFlag, setUserDeployFlag, 0)                                                \
    P(double, limitEditRoomFlag, setLimitEditRoomFlag, 0)                                          \
    P(double, bufferPage, setBufferPage, 0)                                                        \
    P(double, hugMicLimitAudio, setHugMicLimitAudio, 0)                                            \
    P(double, sysLockNotExitFlag, setSysLockNotExitFlag, 0)                                        \
    P(QString, exeURL, setExeURL, QStringLiteral(""))                                              \
    P(QString, apkURL, setApkURL, QStringLiteral(""))                                              \
    P(QString, apkQrcode, setApkQrcode, QStringLiteral(""))                                        \
    P(QString, ipaURL, setIpaURL, QStringLiteral(""))                                              \
    P(QString, ipaQrcode, setIpaQrcode, QStringLiteral(""))                                        \
    P(QString, styleName, setStyleName, QStringLiteral("blue"))                                    \
    P(double, naviHeight, setNaviHeight, 0)                                                        \
    /* sizes of the room's areas, pixels */                                                        \
    P(double, roomWidth, setRoomWidth, 0)                                                          \
    P(double, roomHeight, setRoomHeight, 0)                                                        \
    P(double, messageWidth, setMessageWidth, 0)                                                    \
    P(double, roomMainHeight, setRoomMainHeight, 0)                                                \
    P(double, roomMessageHeight, setRoomMessageHeight, 0)                                          \
    P(double, videosMessageHeight, setVideosMessageHeight, 0)                                      \
    P(double, rightSpacerHeight, setRightSpacerHeight, 0)                                          \
    P(double, messageWinWidth, setMessageWinWidth, 0)                                              \
    P(double, messageWinHeight, setMessageWinHeight, 0)                                            \
    P(double, tmpMessageWinHeight, setTmpMessageWinHeight, 160)                                    \
    /* the right-hand panel's width; the title bar and the notice strip */                         \
    P(double, reduceVideosWidth, setReduceVideosWidth, 322)                                        \
    P(double, reduceVideosHeight, setReduceVideosHeight, 35 + 31)                                  \
    /* launch and login parameters */                                                              \
    P(QString, roomID, setRoomID, QStringLiteral(""))                                              \
    P(QString, account, setAccount, QStringLiteral(""))                                            \
    P(QString, password, setPassword, QStringLiteral(""))                                          \
    P(double, visitorFlag, setVisitorFlag, 0)                                                      \
    P(double, encryptPwdFlag, setEncryptPwdFlag, 0)                                                \
    P(QString, resSwfName, setResSwfName, QStringLiteral(""))                                      \
    P(QString, userParameter, setUserParameter, QStringLiteral(""))                                \
    P(QString, browser, setBrowser, QStringLiteral(""))                                            \
    P(bool, automaticLoginFlag, setAutomaticLoginFlag, false)                                      \
    P(bool, webkit, setWebkit, false)                                                              \
    P(bool, showRoomID, setShowRoomID, false)
