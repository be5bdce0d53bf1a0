#pragma once

#include "vo/ObservableRecord.h"

// One participant as the server describes it: identity, account, role and the two device
// flags. `password` is part of the record (toValue() keeps it for the connect arguments) but it
// is a secret: debugString() and the debug stream mask it and toEventValue() leaves it out.
// The identity fields, which the media player's user record (PlaybackUser) has as well.
#define BASE_USER_IDENTITY_PROPERTIES(P)                                                           \
    P(QString, id, setId, QString())                                                               \
    P(QString, account, setAccount, QString())                                                     \
    P(QString, name, setName, QString())                                                           \
    P(QString, password, setPassword, QString())                                                   \
    P(double, status, setStatus, 10)                                                               \
    P(QString, clientID, setClientID, QStringLiteral(""))                                          \
    P(QString, userType, setUserType, QString())                                                   \
    P(QString, validateKey, setValidateKey, QString())

#define BASE_USER_PROPERTIES(P)                                                                    \
    BASE_USER_IDENTITY_PROPERTIES(P)                                                               \
    P(double, hasCamera, setHasCamera, 0)                                                          \
    P(double, hasMic, setHasMic, 0)

// Role values and chat status codes; nothing changes them, but they are class-level
// observable properties like any other.
#define BASE_USER_STATIC_PROPERTIES(P)                                                             \
    P(QString, USER_TYPE_ISADMIN, setUSER_TYPE_ISADMIN, QStringLiteral("isAdmin"))                 \
    P(QString, USER_TYPE_ISSERVER, setUSER_TYPE_ISSERVER, QStringLiteral("isServer"))              \
    P(QString, USER_TYPE_ISUSER, setUSER_TYPE_ISUSER, QStringLiteral("isUser"))                    \
    P(int, CHAT_STATUS_KF, setCHAT_STATUS_KF, 99)                                                  \
    P(int, CHAT_STATUS_LX, setCHAT_STATUS_LX, 14)                                                  \
    P(int, CHAT_STATUS_TX, setCHAT_STATUS_TX, 13)                                                  \
    P(int, CHAT_STATUS_KG, setCHAT_STATUS_KG, 12)                                                  \
    P(int, CHAT_STATUS_XW, setCHAT_STATUS_XW, 11)                                                  \
    P(int, CHAT_STATUS_DEFAULT, setCHAT_STATUS_DEFAULT, 10)                                        \
    P(int, CHAT_STATUS_PRIVATE, setCHAT_STATUS_PRIVATE, 5)                                         \
    P(int, CHAT_STATUS_PAUSE, setCHAT_STATUS_PAUSE, 1)                                             \
    P(int, CHAT_STATUS_ROB, setCHAT_STATUS_ROB, -2)                                                \
    P(int, CHAT_STATUS_PILFER, setCHAT_STATUS_PILFER, -3)

class BaseUser : public ObservableRecord
{
    Q_OBJECT
    CLASSROOM_PROPERTIES(BaseUser, BASE_USER_PROPERTIES)
    CLASSROOM_STATIC_PROPERTIES(BaseUser, BASE_USER_STATIC_PROPERTIES)

public:
    BaseUser();
    ~BaseUser() override;

    // Fills id, account, name, password, userType, status and validateKey.
    static std::shared_ptr<BaseUser> parseObject(const FieldSource &source);

    // Who answered, as an answer in a vote or a roll call names its sender: id, account and
    // name, nothing more.
    platform::Value identityValue() const;

protected:
    QStringList secretFields() const override;
};
