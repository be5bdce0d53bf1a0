#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

namespace platform::binding {
class ObservableObject;
}

// How the views follow the room model: each rule runs once at once and again whenever one of
// the properties it reads announces a change, until its context dies. Rules that read a record
// of the model (the current room, the current user) follow the record's own properties too and
// move to the new record when the model's reference changes.
namespace ViewBinding {

using Rule = std::function<void()>;
using RecordGetter = std::function<platform::binding::ObservableObject *()>;

// Properties of the room model.
void onModel(QObject *context, const QStringList &names, const Rule &rule);
// The record behind `modelProperty` (read through `record`) and its `names`.
void onRecord(QObject *context, const QString &modelProperty, const RecordGetter &record, const QStringList &names,
              const Rule &rule);
void onRoom(QObject *context, const QStringList &names, const Rule &rule);
void onUser(QObject *context, const QStringList &names, const Rule &rule);
// The language tables' change notice.
void onLang(QObject *context, const Rule &rule);

} // namespace ViewBinding
