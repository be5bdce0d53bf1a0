/*
 * Ties rules to the change notices of the room model, its records and the language tables. Each
 * binding is set up first and its rule then run once, so a view starts out with current values.
 * onRoom and onUser are onRecord with a fixed model property and getter.
 */
#include "viewkit/ViewBinding.h"

#include "app/Lang.h"
#include "model/QvliveModelLocator.h"
#include "platform/binding/PropertyChangeEvent.h"
#include "viewkit/ModelWatch.h"
#include "vo/Room.h"
#include "vo/User.h"

using platform::binding::ObservableObject;
using platform::binding::PropertyChangeEvent;

namespace ViewBinding {

namespace {

// An empty `names` never matches. The list and the rule are captured by value because the
// connection outlives this call; `context` as receiver ends it when that object dies.
void follow(ObservableObject *source, QObject *context, const QStringList &names, const Rule &rule)
{
    QObject::connect(source, &ObservableObject::propertyChange, context,
                     [names, rule](const PropertyChangeEvent &event) {
                         if (names.contains(event.property))
                             rule();
                     });
}

} // namespace

void onModel(QObject *context, const QStringList &names, const Rule &rule)
{
    follow(QvliveModelLocator::getInstance(), context, names, rule);
    rule();
}

void onRecord(QObject *context, const QString &modelProperty, const RecordGetter &record, const QStringList &names,
              const Rule &rule)
{
    ModelWatch::record(QvliveModelLocator::getInstance(), modelProperty, record, names, context, rule);
    rule();
}

void onRoom(QObject *context, const QStringList &names, const Rule &rule)
{
    // The getter asks the model anew at each call, so it yields the room of that moment, not the
    // one at binding time.
    onRecord(context, QStringLiteral("currentRoom"),
             [] { return static_cast<ObservableObject *>(QvliveModelLocator::getInstance()->currentRoom().get()); },
             names, rule);
}

void onUser(QObject *context, const QStringList &names, const Rule &rule)
{
    onRecord(context, QStringLiteral("currentUser"),
             [] { return static_cast<ObservableObject *>(QvliveModelLocator::getInstance()->currentUser().get()); },
             names, rule);
}

void onLang(QObject *context, const Rule &rule)
{
    QObject::connect(Lang::getInstance(), &Lang::langChange, context, rule);
    rule();
}

} // namespace ViewBinding
