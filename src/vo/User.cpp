#include "vo/User.h"

std::shared_ptr<User> User::parseObject(const FieldSource &source)
{
    static const QStringList order{
        "uniqueCode", "clientID", "id", "account", "name", "password", "userType", "status", "onMic",
        "micNO", "visitor", "virtual", "vip", "roomAdmin", "purviewFlag", "headImg", "sex",
        "limitManageFlag", "limitVideoFlag", "limitAudioFlag", "limitMessageFlag", "publishVideoFlag",
        "publishAudioFlag", "pollingTime", "streamingSrc", "videoFlag", "videoIndex", "avHardwareDisable",
        "signTime", "mmsDirectory", "hasCamera", "hasMic", "userIP", "netType", "platform", "ptzFlag", "os",
        "browser", "peerID", "version", "videoID"};
    return parseRecord<User>(source, order);
}
