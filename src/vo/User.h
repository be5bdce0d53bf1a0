#pragma once

#include "vo/BaseUser.h"

// One participant of the room with everything the classroom knows of them: media state, place
// in the microphone queue and in the video layouts, rights and bans, and facts about their
// client. Flags are numbers (1 on, 0 off); `platform`, `sex` and `pollingTime` carry digits as
// text.
#define USER_PROPERTIES(P)                                                                         \
    P(QString, uniqueCode, setUniqueCode, QStringLiteral(""))                                      \
    P(QString, sex, setSex, QStringLiteral(""))                                                    \
    P(QString, headImg, setHeadImg, QStringLiteral(""))                                            \
    P(double, onMic, setOnMic, 0)                                                                  \
    P(double, micNO, setMicNO, 0)                                                                  \
    P(double, visitor, setVisitor, 0)                                                              \
    P(double, virtual_, setVirtual, 0)                                                             \
    P(double, vip, setVip, 0)                                                                      \
    P(double, roomAdmin, setRoomAdmin, 0)                                                          \
    P(double, purviewFlag, setPurviewFlag, 0)                                                      \
    P(double, limitManageFlag, setLimitManageFlag, 0)                                              \
    P(double, limitVideoFlag, setLimitVideoFlag, 0)                                                \
    P(double, limitAudioFlag, setLimitAudioFlag, 0)                                                \
    P(double, limitMessageFlag, setLimitMessageFlag, 0)                                            \
    P(double, publishVideoFlag, setPublishVideoFlag, 0)                                            \
    P(double, publishAudioFlag, setPublishAudioFlag, 0)                                            \
    P(double, videoFlag, setVideoFlag, 0)                                                          \
    P(double, videoIndex, setVideoIndex, 0)                                                        \
    P(double, avHardwareDisable, setAvHardwareDisable, 0)                                          \
    P(QString, signTime, setSignTime, QStringLiteral(""))                                          \
    P(QString, pollingTime, setPollingTime, QStringLiteral(""))                                    \
    P(QString, streamingSrc, setStreamingSrc, QStringLiteral(""))                                  \
    P(QString, mmsDirectory, setMmsDirectory, QStringLiteral(""))                                  \
    P(QString, userIP, setUserIP, QStringLiteral(""))                                              \
    P(QString, netType, setNetType, QStringLiteral(""))                                            \
    P(QString, platform, setPlatform, QStringLiteral("0"))                                         \
    P(QString, ptzFlag, setPtzFlag, QStringLiteral(""))                                            \
    P(QString, os, setOs, QStringLiteral(""))                                                      \
    P(QString, browser, setBrowser, QStringLiteral(""))                                            \
    P(QString, peerID, setPeerID, QStringLiteral(""))                                              \
    P(QString, version, setVersion, QStringLiteral(""))                                            \
    P(QString, videoID, setVideoID, QStringLiteral(""))

class User : public BaseUser
{
    Q_OBJECT
    CLASSROOM_PROPERTIES(User, USER_PROPERTIES)

public:
    User();
    ~User() override;

    // A new record from a user as the server describes it (an untyped object, or an entry of
    // the room's user list). Every field but `validateKey` is copied; never fails.
    static std::shared_ptr<User> parseObject(const FieldSource &source);
};
