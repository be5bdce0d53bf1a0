#pragma once

#include "platform/value/Value.h"

#include <QString>

// Keeps settings on the device between runs. Every local store of the program (remembered
// login, last removal from a room, media settings, chat font, whiteboard pen settings) is read,
// written and deleted only here. A store keeps the caller's whole value in its "obj" field.
class ShareObjUtil
{
public:
    // The value kept in the store; null when the store or the value is absent.
    static platform::Value getLocalShareObj(const QString &name);
    // Replaces the store's value and writes it at once. The name "undefined" writes nothing.
    // A failed write is only reported on the console; the stored value stays what it was.
    static void setLocalShareObj(const QString &objName, const platform::Value &obj);
    static void clearLocalShareObj(const QString &name);
    // Deletes every store.
    static void clear();
};
