/*
 * Holds one vote at a time: start copies the question and options with zeroed counts, answer adds
 * to them, and end clears them all. m_voters is what limits each voter to one counted answer, so
 * it is saved and restored with the counts.
 */
#include "RoomVote.h"
#include "StateValues.h"

#include <QStringList>

using platform::Value;

namespace devserver {

namespace {

// The items of a list however it travelled: an array, or a collection wrapping one.
QList<Value> itemsOf(const Value &list)
{
    // Unwraps until something other than a collection is reached; what is then no array counts as
    // an empty list.
    if (list.isExternalizable())
        return itemsOf(list.externalizable()->body);
    return list.isArray() ? list.items() : QList<Value>();
}

Value copied(const Value &from, std::initializer_list<const char *> names)
{
    Value to = Value::object();
    for (const char *name : names) {
        const QString key = QString::fromLatin1(name);
        // Each listed name is set, as empty text when it is missing or null, and members not
        // listed are dropped.
        to.set(key, from.get(key).isNullish() ? Value(QString()) : from.get(key));
    }
    return to;
}

} // namespace

void RoomVote::start(const Value &vote, const Value &options)
{
    m_vote = copied(vote, {"id", "voteTitle", "voteMode"});
    m_vote.set(QStringLiteral("voteCount"), 0);
    m_vote.set(QStringLiteral("count"), 0);
    m_options.clear();
    for (const Value &option : itemsOf(options)) {
        Value kept = copied(option, {"id", "rand", "NO", "option"});
        const Value colour = option.get(QStringLiteral("optionColor"));
        // Keeps the low 24 bits, so -1 becomes 0xFFFFFF; a colour that is no number becomes 0.
        kept.set(QStringLiteral("optionColor"), colour.isNumeric() ? int(colour.toNumber()) & 0xFFFFFF : 0);
        kept.set(QStringLiteral("count"), 0);
        m_options.append(kept);
    }
    m_voters.clear();
    m_running = true;
}

bool RoomVote::answer(const QString &voterId, const QString &ids)
{
    if (!m_running || voterId.isEmpty() || m_voters.contains(voterId))
        return false;
    const bool oneAnswer = m_vote.get(QStringLiteral("voteMode")).stringOr() == QLatin1String("1");
    // Holds option indexes, so an id sent twice, as in "3,3", adds one and not two.
    QSet<int> chosen;
    for (const QString &id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        for (int i = 0; i < m_options.size(); ++i)
            if (m_options[i].get(QStringLiteral("id")).stringOr() == id.trimmed())
                chosen.insert(i);
        // The order of the ids sent decides: for "9,2,1" with no option 9, a vote of one answer
        // counts option 2.
        if (oneAnswer && !chosen.isEmpty())
            break;
    }
    // The voter is not noted yet, so he can still answer after sending only unknown ids.
    if (chosen.isEmpty())
        return false;
    for (int i : chosen)
        m_options[i].set(QStringLiteral("count"), int(m_options[i].get(QStringLiteral("count")).toNumber()) + 1);
    m_voters.insert(voterId);
    // Counts voters, not choices: one voter who picks two options raises both option counts but
    // this by 1.
    m_vote.set(QStringLiteral("count"), int(m_voters.size()));
    m_vote.set(QStringLiteral("voteCount"), int(m_voters.size()));
    return true;
}

void RoomVote::end()
{
    m_running = false;
    m_vote = Value();
    m_options.clear();
    m_voters.clear();
}

Value RoomVote::vote() const
{
    return m_running ? m_vote : Value::null();
}

Value RoomVote::options() const
{
    return Value(m_options);
}

Value RoomVote::saveState() const
{
    Value state = Value::object();
    // An empty object stands for no vote, and restoreState reads it that way.
    if (!m_running)
        return state;
    state.set(QStringLiteral("vote"), m_vote);
    state.set(QStringLiteral("options"), Value(m_options));
    state.set(QStringLiteral("voters"), state::namesValue(m_voters));
    return state;
}

void RoomVote::restoreState(const Value &state)
{
    // Cleared first, so a state without a vote leaves none of the earlier one behind.
    end();
    if (!state.get(QStringLiteral("vote")).isObject())
        return;
    m_running = true;
    m_vote = state.get(QStringLiteral("vote"));
    m_options = state.get(QStringLiteral("options")).items();
    m_voters = state::nameSetOf(state.get(QStringLiteral("voters")));
}

} // namespace devserver
