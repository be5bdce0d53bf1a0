#include "RoomRunCatalogue.h"

#include "RoomRunAction.h"
#include "RoomRunModel.h"
#include "RoomRunWorld.h"

namespace {

// Every family's actions, in one list the generator draws from.
const QList<RoomRunAction> &actionsOf()
{
    static const QList<RoomRunAction> all = [] {
        QList<RoomRunAction> out;
        for (const QList<RoomRunAction> *family : {&roomrun::roomActions(), &roomrun::playerActions(), &roomrun::boardActions(),
                                                    &roomrun::chatActions(), &roomrun::pollingActions()})
            out += *family;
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
    step.arg = args.at(int(random() % quint64(args.size())));
    return step;
}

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
    if (!m_world.client(step.who) && step.action != QLatin1String("arrive"))
        return QStringLiteral("no client of %1").arg(step.who);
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
