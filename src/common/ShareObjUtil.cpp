/*
 * Reads and writes named values through short-lived LocalStore objects, each value wrapped in an
 * object under one field. Both directions share that field name, so changing it would leave values
 * already stored unfound. Failures are logged, not returned to the caller.
 */
#include "common/ShareObjUtil.h"

#include "platform/store/LocalStore.h"

#include <QDebug>

namespace {

const QString kObjField = QStringLiteral("obj");

} // namespace

platform::Value ShareObjUtil::getLocalShareObj(const QString &name)
{
    QString error;
    const platform::Value data = platform::store::LocalStore().read(name, &error);
    if (!error.isEmpty())
        qWarning().noquote() << "local store" << name << "unreadable:" << error;
    const platform::Value obj = data.get(kObjField);
    // A missing field becomes null, so callers have a single absent case to test.
    return obj.isUndefined() ? platform::Value::null() : obj;
}

void ShareObjUtil::setLocalShareObj(const QString &objName, const platform::Value &obj)
{
    if (objName == QLatin1String("undefined"))
        return;
    const platform::store::LocalStore store;
    if (store.filePath(objName).isEmpty()) {
        qWarning("can't save SharedObject!");
        return;
    }
    platform::Value data = platform::Value::object();
    data.set(kObjField, obj);
    QString error;
    if (!store.write(objName, data, &error))
        qWarning().noquote() << "can't flush SharedObject!" << error;
}

void ShareObjUtil::clearLocalShareObj(const QString &name) { platform::store::LocalStore().remove(name); }

void ShareObjUtil::clear() { platform::store::LocalStore().removeAll(); }
