/*
 * Turns the families' action tables into random steps and carries those steps out. draw() asks the
 * model who may act now and picks by weight; the step carries the action's name, a person and a
 * number, and the other methods find the table entry again by that name. World and model are held
 * by reference and must outlive the catalogue.
 */
#include "RoomRunCatalogue.h"

#include "RoomRunAction.h"
#include "RoomRunModel.h"
#include "RoomRunWorld.h"

namespace {

struct Family
{
    const char *name;
    const QList<RoomRunAction> &(*actions)();
};

// The order here is the order draw() walks, so moving a family changes which step a given random
// number picks.
constexpr Family kFamilies[] = {{"room", roomrun::roomActions},   {"player", roomrun::playerActions},
                                {"boards", roomrun::boardActions}, {"chat", roomrun::chatActions},
                                {"polling", roomrun::pollingActions}};

// Every family's actions, in one list the generator draws from.
const QList<RoomRunAction> &actionsOf()
{
    // Built once and not changed afterwards, so the pointers entry() and draw() take into it stay
    // valid.
    static const QList<RoomRunAction> all = [] {
        QList<RoomRunAction> out;
        for (const Family &family : kFamilies)
            out += family.actions();
        return out;
    }();
    return all;
}

} // namespace

RoomRunCatalogue::RoomRunCatalogue(RoomRunWorld &world, RoomRunModel &model) : m_world(world), m_model(model)
{
}

QStringList RoomRunCatalogue::actions()
{
    QStringList out;
    for (const RoomRunAction &e : actionsOf())
        out << QString::fromLatin1(e.action);
    return out;
}

QString RoomRunCatalogue::familyOf(const QString &action)
{
    for (const Family &family : kFamilies)
        for (const RoomRunAction &e : family.actions())
            if (action == QLatin1String(e.action))
                return QString::fromLatin1(family.name);
    return {};
}

const RoomRunAction *RoomRunCatalogue::entry(const QString &action) const
{
    for (const RoomRunAction &e : actionsOf())
        if (action == QLatin1String(e.action))
            return &e;
    return nullptr;
}

QList<int> RoomRunCatalogue::argsOf(const RoomRunAction &e, const QString &who) const
{
    return e.args ? e.args(m_model, who) : QList<int>{0};
}

RoomRunStep RoomRunCatalogue::draw(std::mt19937_64 &random) const
{
    QList<const RoomRunAction *> open;
    quint64 total = 0;
    for (const RoomRunAction &e : actionsOf())
        if (!m_leftOut.contains(QLatin1String(e.action)) && !e.who(m_model).isEmpty()) {
            open << &e;
            total += quint64(e.weight);
        }
    if (total == 0)
        return {};
    // With open weights 5, 2 and 2 the ticket runs from 0 to 8: a 6 passes the first entry, leaves
    // 1 and falls to the second.
    quint64 ticket = random() % total;
    const RoomRunAction *chosen = open.last();
    for (const RoomRunAction *e : open) {
        if (ticket < quint64(e->weight)) {
            chosen = e;
            break;
        }
        ticket -= quint64(e->weight);
    }
    const QStringList who = chosen->who(m_model);
    RoomRunStep step{QString::fromLatin1(chosen->action), who.at(int(random() % quint64(who.size())))};
    const QList<int> args = argsOf(*chosen, step.who);
    // An entry's args must not be empty for a person its who names, or the remainder is taken by
    // zero; selectTab and turnPage name nobody when they have no number to offer.
    step.arg = args.at(int(random() % quint64(args.size())));
    return step;
}

// Left-out actions pass here too: leaveOut() only keeps draw() from picking them.
bool RoomRunCatalogue::allows(const RoomRunStep &step) const
{
    const RoomRunAction *e = entry(step.action);
    return e && e->who(m_model).contains(step.who) && argsOf(*e, step.who).contains(step.arg);
}

QString RoomRunCatalogue::perform(const RoomRunStep &step)
{
    const RoomRunAction *e = entry(step.action);
    if (!e)
        return QStringLiteral("no such action");
    // Somebody in the room acts through her program; an arrival starts one.
    if (m_model.isPresent(step.who) && !m_world.client(step.who))
        return QStringLiteral("no client of %1").arg(step.who);
    // The board and chat actions change the model before they act, so after a refusal the model is
    // already ahead of the room.
    return e->perform(m_world, m_model, step);
}

int RoomRunCatalogue::settleMs(const RoomRunStep &step) const
{
    const RoomRunAction *e = entry(step.action);
    return e ? e->settleMs : 20000;
}

bool RoomRunCatalogue::serverDecides(const RoomRunStep &step) const
{
    const RoomRunAction *e = entry(step.action);
    return e && e->serverDecides;
}
