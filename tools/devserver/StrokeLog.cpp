#include "StrokeLog.h"

#include <algorithm>
#include <limits>

using platform::Value;

namespace devserver {

namespace {

// The calls that draw, with the number of arguments each has on the wire; the sender's id is
// the second argument of all but the clear.
struct Kind
{
    const char *handler;
    int arguments;
};
constexpr Kind kKinds[] = {{"onDrawDown", 5}, {"onDrawMove", 9},        {"onDrawUp", 9},
                           {"onDrawKeyUp", 5}, {"onDrawFoucusKeyUp", 5}, {"onClear", 1}};

const Kind *kindOf(const QString &handler)
{
    for (const Kind &kind : kKinds)
        if (handler == QLatin1String(kind.handler))
            return &kind;
    return nullptr;
}

bool isClear(const QString &handler)
{
    return handler == QLatin1String("onClear");
}

// A call that begins something on the board: the oldest strokes go from one to the next.
bool begins(const QString &handler)
{
    return handler != QLatin1String("onDrawMove") && handler != QLatin1String("onDrawUp");
}

// Only texts (bounded) and numbers are kept.
bool keepable(const QList<Value> &arguments)
{
    return std::all_of(arguments.cbegin(), arguments.cend(), [](const Value &v) {
        return v.isNumeric() || (v.isString() && v.toString().size() <= StrokeLog::kMaxText);
    });
}

} // namespace

bool StrokeLog::take(quint32 version, const QString &handler, const QList<Value> &arguments)
{
    const Kind *kind = kindOf(handler);
    if (!kind || arguments.size() != kind->arguments || !keepable(arguments))
        return false;
    if (isClear(handler)) {
        m_calls.clear();
        m_pressed.clear();
        ++m_restarts;
        m_taken = 0;
    } else {
        const QString sender = arguments.at(1).toString();
        // Moves without a press draw nothing: a pointer passing over the board is not kept.
        if (handler == QLatin1String("onDrawDown"))
            m_pressed.insert(sender);
        else if (handler == QLatin1String("onDrawMove") && !m_pressed.contains(sender))
            return false;
        else if (handler == QLatin1String("onDrawUp") && !m_pressed.remove(sender))
            return false;
    }
    m_calls.append(Call{version, handler, arguments});
    ++m_taken;
    m_version = std::max(m_version, version);
    trim();
    return true;
}

int StrokeLog::strokes() const
{
    return int(std::count_if(m_calls.cbegin(), m_calls.cend(),
                             [](const Call &call) { return call.handler == QLatin1String("onDrawDown"); }));
}

void StrokeLog::reset(quint32 version)
{
    m_calls.clear();
    m_pressed.clear();
    ++m_restarts;
    m_taken = 0;
    m_version = std::max(m_version, version);
}

void StrokeLog::trim()
{
    while (m_calls.size() > kMaxCalls) {
        m_calls.removeFirst();
        while (!m_calls.isEmpty() && !begins(m_calls.constFirst().handler))
            m_calls.removeFirst();
    }
}

QList<StrokeLog::Call> StrokeLog::since(quint32 seen) const
{
    QList<Call> out;
    for (const Call &call : m_calls) {
        // A client that saw nothing of the board opened it on an empty board: a clear would
        // only take its page away.
        if (seen == 0 ? !isClear(call.handler) : call.version > seen)
            out.append(call);
    }
    return out;
}

Value StrokeLog::saveState() const
{
    Value calls = Value::array();
    for (const Call &call : m_calls)
        calls.append(callValue(call));
    Value state = Value::object();
    state.set(QStringLiteral("version"), double(m_version));
    state.set(QStringLiteral("calls"), calls);
    return state;
}

Value StrokeLog::callValue(const Call &call)
{
    Value entry = Value::object();
    entry.set(QStringLiteral("version"), double(call.version));
    entry.set(QStringLiteral("handler"), call.handler);
    entry.set(QStringLiteral("arguments"), Value(call.arguments));
    return entry;
}

void StrokeLog::restoreState(const Value &state)
{
    // Taken call by call, as a client's calls are: whatever would not have been kept is left.
    StrokeLog log;
    for (const Value &entry : state.get(QStringLiteral("calls")).items()) {
        const double version = entry.get(QStringLiteral("version")).numberOr(-1);
        if (version >= 0 && version <= double(std::numeric_limits<quint32>::max()))
            log.take(quint32(version), entry.get(QStringLiteral("handler")).stringOr(),
                     entry.get(QStringLiteral("arguments")).items());
    }
    const double version = state.get(QStringLiteral("version")).numberOr(0);
    if (version > 0 && version <= double(std::numeric_limits<quint32>::max()))
        log.m_version = std::max(log.m_version, quint32(version));
    // Another drawing than the one this log held: whoever kept that one keeps this one whole.
    log.m_restarts = m_restarts + 1;
    *this = std::move(log);
}

} // namespace devserver
