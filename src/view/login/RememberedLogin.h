#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The remembered login of the configured domain: a local store with the room number and the
// account, and the password in the system keyring under the store's name, never in the store.
// A password found in the store itself (written by an older client) is moved to the keyring on
// the first read and taken out of the store; where no keyring answers it is simply forgotten.
class RememberedLogin
{
public:
    struct Record
    {
        std::optional<QString> roomID;      // absent when the record has none
        QString account;
        // The desktop's automatic-login choice; absent until one was made. Only the other
        // writers of the record set it (an accepted login, the tray, the room settings).
        std::optional<bool> automaticLogin;
    };

    // "rememberLocalSO-<domain>".
    static QString storeName();

    // The record, or nothing when none is remembered. `onPassword` receives the remembered
    // password (empty when there is none) once the keyring has answered; with a record only.
    static std::optional<Record> read(QObject *context, std::function<void(const QString &password)> onPassword);
    // Replaces the whole record (its automatic-login choice goes too) and the password.
    // `onPasswordStored` hears, once the keyring has answered, whether it keeps a non-empty
    // password (false on a machine without a keyring).
    static void write(const Record &record, const QString &password, QObject *context,
                      std::function<void(bool stored)> onPasswordStored = {});
    // Removes the record and its password.
    static void remove(QObject *context);
};
