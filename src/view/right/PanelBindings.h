#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// The one-way bindings of a panel, with their rule for a missing source: an evaluation that
// meets a missing link (no room or user record yet, no child yet) assigns nothing while the
// binding never had a value, and assigns the destination's null (false, 0, no text, no user,
// no picture) once it had one. Each binding re-runs when one of its watched links announces a
// change; a binding triggered again from inside its own run is skipped.
class PanelBindings : public QObject
{
    Q_OBJECT
public:
    using Source = std::function<std::optional<QVariant>()>;
    using Assign = std::function<void(const QVariant &)>;

    explicit PanelBindings(QObject *parent = nullptr) : QObject(parent) {}

    // `watched` names the links whose change re-runs it; a link "room.x" or "user.x" also
    // counts the replacement of the room or user record ("currentRoom", "currentUser").
    void add(const QString &destination, const QStringList &watched, Source source, Assign assign,
             const QVariant &nullValue = QVariant());
    // Runs every binding that watches `link`, in list order.
    void changed(const QString &link);
    // Runs the bindings of one destination's component ("upStack" runs "upStack.height", ...).
    void childCreated(const QString &id);
    void runAll();
    // Follows the room model for the bindings: its own properties as their names, the fields of
    // the current room and user as "room.x" and "user.x" (moving to a new record when the model
    // replaces it), the language change as "lang" and the web configuration as "config".
    void followRoomModel();

    // How often a binding has assigned (tests).
    int runs(const QString &destination) const;
    QStringList destinations() const;

private:
    struct Binding {
        QString destination;
        QStringList watched;
        Source source;
        Assign assign;
        QVariant nullValue;
        bool hasValue = false;
        bool running = false;
        int runs = 0;
    };
    void run(Binding &binding);

    QList<Binding> m_bindings;
};
