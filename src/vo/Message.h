#pragma once

#include "platform/value/Value.h"
#include "vo/FieldSource.h"

#include <QString>
#include <QStringList>

// One chat message as it travels between the clients: sender, receiver, kind, text, font and
// a few marks. A plain value with public fields and no change notification.
#define MESSAGE_FIELDS(F)                                                                          \
    F(int, messageSID, 0)                                                                          \
    F(QString, sendUserID, QStringLiteral(""))                                                     \
    F(QString, sendUserKey, QStringLiteral(""))                                                    \
    F(QString, sendUserName, QStringLiteral(""))                                                   \
    F(double, sendUserSex, 0)                                                                      \
    F(QString, sendUserType, QStringLiteral(""))                                                   \
    F(double, sendRoomAdmin, 0)                                                                    \
    F(double, sendPurview, 0)                                                                      \
    F(QString, sendIp, QStringLiteral(""))                                                         \
    F(QString, acceptUserID, QStringLiteral(""))                                                   \
    F(QString, acceptUserKey, QStringLiteral(""))                                                  \
    F(QString, acceptUserName, QStringLiteral(""))                                                 \
    F(double, acceptUserSex, 0)                                                                    \
    F(QString, acceptUserType, QStringLiteral(""))                                                 \
    F(double, acceptRoomAdmin, 0)                                                                  \
    F(double, acceptPurview, 0)                                                                    \
    F(QString, acceptIp, QStringLiteral(""))                                                       \
    F(QString, content, QStringLiteral(""))                                                        \
    F(QString, reply, QStringLiteral(""))                                                          \
    F(QString, bold, QStringLiteral(""))                                                           \
    F(QString, messageType, QStringLiteral("public"))                                              \
    F(QString, messageAction, QStringLiteral("sayAction"))                                         \
    F(QString, faceWord, QStringLiteral(""))                                                       \
    F(platform::Value, fontObj, platform::Value::object())                                         \
    F(bool, autoRevertFlag, false)                                                                 \
    F(QString, time, QString())                                                                    \
    F(QString, messageRnd, QString())                                                              \
    F(double, approvalFlag, 1)

#define MESSAGE_FIELD_MEMBER_(Type, name, ...) Type name = __VA_ARGS__;

class Message
{
public:
    static inline const QString MESSAGE_TYPE_PUBLIC = QStringLiteral("public");
    static inline const QString MESSAGE_TYPE_PRIVATE = QStringLiteral("private");
    static inline const QString MESSAGE_TYPE_SYS = QStringLiteral("sys");
    static inline const QString MESSAGE_TYPE_INVITATION = QStringLiteral("invitation");
    static inline const QString MESSAGE_TYPE_BROADCAST = QStringLiteral("broadcast");
    static inline const QString MESSAGE_ACTION_SAY = QStringLiteral("sayAction");
    static inline const QString MESSAGE_ACTION_FUNWORDE = QStringLiteral("funWordAction");
    static inline const QString MESSAGE_ACTION_INVITE = QStringLiteral("inviteAction");
    static inline const QString MESSAGE_ACTION_ACCEPT = QStringLiteral("acceptAction");
    static inline const QString MESSAGE_ACTION_REJECT = QStringLiteral("rejectAction");
    static inline const QString MESSAGE_ACTION_EXIT = QStringLiteral("exitAction");
    static inline const QString MESSAGE_ACTION_AUTO_EXIT = QStringLiteral("autoExitAction");
    static inline const QString SEND_USER_ID_SYS = QStringLiteral("sendUserIDSys");
    static inline const QString SEND_USER_NAME_SYS = QStringLiteral("系统");

    MESSAGE_FIELDS(MESSAGE_FIELD_MEMBER_)

    // A message from a dynamic value, field by field under the field names. A null source
    // writes one line to the console and gives a new message; never fails.
    static Message parseObject(const platform::Value &source);

    // Eleven "name:value" lines (sender, receiver, text and kind), also written to the console.
    QString print() const;

    // The message as an anonymous object, one field per field in declaration order.
    platform::Value toValue() const;

    // By-name access for generic copies. setField converts the value by the field's type as
    // parseObject does; both return false (and change nothing) for an unknown name.
    static const QStringList &fieldNames();
    platform::Value field(const QString &name) const;
    bool setField(const QString &name, const platform::Value &value);
};
