#include "vo/User.h"

CLASSROOM_PROPERTY_TABLE(User, USER_PROPERTIES)

// Out of line: the records have dozens of members, which every user of the class would
// otherwise construct and destroy in its own code.
User::User() = default;
User::~User() = default;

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
