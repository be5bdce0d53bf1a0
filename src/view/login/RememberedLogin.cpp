/*
 * Keeps one login in two places under the name storeName() gives: the room number, account and
 * automatic-login choice in a local shared object, the password in the credential store. read()
 * returns the record directly and hands the password to a callback, while write() and remove()
 * change both places.
 */
#include "view/login/RememberedLogin.h"

#include "common/ShareObjUtil.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/CredentialStore.h"

using platform::Value;
using platform::device::CredentialStore;

namespace {
// Keys of records already on users' machines: a renamed key would no longer find what was stored
// under it.
const QString kRememberedRoomID = QStringLiteral("roomID");
const QString kRememberedAccount = QStringLiteral("account");
const QString kRememberedPassword = QStringLiteral("password");
const QString kRememberedAutomaticLogin = QStringLiteral("automaticLogin");
}

QString RememberedLogin::storeName()
{
    return QvliveModelLocator::getInstance()->rememberLocalSOName();
}

std::optional<RememberedLogin::Record> RememberedLogin::read(QObject *context,
                                                             std::function<void(const QString &)> onPassword)
{
    const QString name = storeName();
    Value stored = ShareObjUtil::getLocalShareObj(name);
    if (!stored.isObject())
        return std::nullopt;
    Record record;
    if (stored.has(kRememberedRoomID))
        record.roomID = QvliveModelLocator::replaceNull(stored.get(kRememberedRoomID).toString());
    record.account = QvliveModelLocator::replaceNull(stored.get(kRememberedAccount).toString());
    // Three outcomes: no key leaves the choice absent, the text "true" gives true, and other
    // content gives false.
    if (stored.has(kRememberedAutomaticLogin))
        record.automaticLogin = stored.get(kRememberedAutomaticLogin).stringOr() == QLatin1String("true");

    if (stored.has(kRememberedPassword)) {
        // An older client kept the password in the store: the keyring takes it over, the store
        // drops it whether the keyring answers or not.
        const QString legacy = QvliveModelLocator::replaceNull(stored.get(kRememberedPassword).toString());
        stored.remove(kRememberedPassword);
        ShareObjUtil::setLocalShareObj(name, stored);
        if (!legacy.isEmpty())
            CredentialStore::instance().write(name, legacy, context);
        // On this path the callback runs before read() returns, so it cannot count on the caller
        // holding the record yet.
        if (onPassword)
            onPassword(legacy);
        return record;
    }
    CredentialStore::instance().read(name, context, [onPassword](std::optional<QString> secret) {
        if (onPassword)
            onPassword(secret.value_or(QString()));
    });
    return record;
}

void RememberedLogin::write(const Record &record, const QString &password, QObject *context,
                            std::function<void(bool stored)> onPasswordStored)
{
    const QString name = storeName();
    Value stored = Value::object();
    if (record.roomID)
        stored.set(kRememberedRoomID, *record.roomID);
    stored.set(kRememberedAccount, record.account);
    ShareObjUtil::setLocalShareObj(name, stored);
    // An empty password clears the one kept earlier, and onPasswordStored is not called then.
    if (password.isEmpty())
        CredentialStore::instance().remove(name, context);
    else
        CredentialStore::instance().write(name, password, context, std::move(onPasswordStored));
}

void RememberedLogin::remove(QObject *context)
{
    const QString name = storeName();
    ShareObjUtil::clearLocalShareObj(name);
    CredentialStore::instance().remove(name, context);
}
