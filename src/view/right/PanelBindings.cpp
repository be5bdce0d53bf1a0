/*
 * Keeps a list of bindings, each a source function, an assign function and the names of the links
 * that trigger it. Signals from the room model, its records, the language and the configuration
 * are turned into link names and given to changed(), which hands each matching binding to run().
 * An assign function may itself call changed(), so one change can pass down a chain of bindings.
 */
#include "view/right/PanelBindings.h"

#include "app/Lang.h"
#include "app/WebConfig.h"
#include "model/QvliveModelLocator.h"
#include "viewkit/ModelWatch.h"
#include "vo/Room.h"
#include "vo/User.h"

void PanelBindings::add(const QString &destination, const QStringList &watched, Source source, Assign assign,
                        const QVariant &nullValue)
{
    Binding binding;
    binding.destination = destination;
    // The link "room.roomMode" is stored with "currentRoom" beside it, so the binding also runs
    // when the whole record is replaced. The contains() test adds the record's name once however
    // many of its fields are listed.
    for (const QString &link : watched) {
        binding.watched << link;
        if (link.startsWith(QLatin1String("room.")) && !binding.watched.contains(QLatin1String("currentRoom")))
            binding.watched << QStringLiteral("currentRoom");
        if (link.startsWith(QLatin1String("user.")) && !binding.watched.contains(QLatin1String("currentUser")))
            binding.watched << QStringLiteral("currentUser");
    }
    binding.source = std::move(source);
    binding.assign = std::move(assign);
    binding.nullValue = nullValue;
    m_bindings.append(std::move(binding));
}

void PanelBindings::changed(const QString &link)
{
    for (int i = 0; i < m_bindings.size(); ++i)
        if (m_bindings[i].watched.contains(link))
            run(m_bindings[i]);
}

void PanelBindings::childCreated(const QString &id)
{
    const QString prefix = id + QLatin1Char('.');
    for (int i = 0; i < m_bindings.size(); ++i)
        if (m_bindings[i].destination.startsWith(prefix))
            run(m_bindings[i]);
}

void PanelBindings::runAll()
{
    for (int i = 0; i < m_bindings.size(); ++i)
        run(m_bindings[i]);
}

// Evaluates the source and assigns its value, or the null value if one was assigned before.
void PanelBindings::run(Binding &binding)
{
    if (binding.running) {
        // A trigger from inside the binding's own run ends here, which stops endless recursion,
        // but it still counts as having had a value.
        binding.hasValue = true;
        return;
    }
    binding.running = true;
    const std::optional<QVariant> value = binding.source();
    if (value) {
        binding.assign(*value);
        binding.hasValue = true;
        ++binding.runs;
    } else if (binding.hasValue) {
        binding.assign(binding.nullValue);
        ++binding.runs;
    }
    binding.running = false;
}

// Gives the count of the first binding with this name, null assignments included, or -1 if there
// is none.
int PanelBindings::runs(const QString &destination) const
{
    for (const Binding &binding : m_bindings)
        if (binding.destination == destination)
            return binding.runs;
    return -1;
}

QStringList PanelBindings::destinations() const
{
    QStringList names;
    for (const Binding &binding : m_bindings)
        names << binding.destination;
    return names;
}

// Call it once: a second call would connect everything again and run each binding twice per
// change.
void PanelBindings::followRoomModel()
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    connect(model, &QvliveModelLocator::propertyChange, this,
            [this](const platform::binding::PropertyChangeEvent &event) { changed(event.property); });
    // Fields of the room and user records: each change names its link (the replacement of the
    // record is the model's own property, above).
    auto link = [this](const QString &prefix) {
        return [this, prefix](const QString &field) {
            if (!field.isEmpty())
                changed(prefix + field);
        };
    };
    ModelWatch::recordFields(model, QStringLiteral("currentRoom"), [model] { return model->currentRoom().get(); }, this,
                             link(QStringLiteral("room.")));
    ModelWatch::recordFields(model, QStringLiteral("currentUser"), [model] { return model->currentUser().get(); }, this,
                             link(QStringLiteral("user.")));
    connect(Lang::getInstance(), &Lang::langChange, this, [this] { changed(QStringLiteral("lang")); });
    if (WebConfig::exists())
        connect(WebConfig::getInstance(), &WebConfig::xmlChanged, this, [this] { changed(QStringLiteral("config")); });
}
