/*
 * Keeps one roll call per room and turns ended ones into downloadable sheets. Data runs in a fixed
 * order: start opens a roll call, sign adds to it while it runs, end closes it and counts, and
 * save writes the kept signatures as text into a second table keyed by file name, from which sheet
 * reads. The running flag decides which calls are accepted: sign and end need it set, save needs
 * it cleared. Both tables can be turned into a state value and read back.
 */
#include "RollcallBook.h"

#include <QSet>

namespace devserver {

namespace {

// Tabs and line ends in a name would break the sheet's columns and lines.
QString cell(QString text)
{
    // Replaces one for one, so a CR LF pair becomes two spaces.
    for (QChar &c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return text;
}

} // namespace

QString RollcallBook::start(const QString &roomId, const QString &caller, const QDateTime &at)
{
    // Inserting under an existing key replaces the whole entry, so the previous signatures go,
    // even those of an ended roll call not yet saved. Sheets already saved stay.
    m_rooms.insert(roomId, Rollcall{caller, {}, true});
    return at.toString(QStringLiteral("HH:mm:ss"));
}

QString RollcallBook::caller(const QString &roomId) const
{
    const auto it = m_rooms.find(roomId);
    return it != m_rooms.end() && it->running ? it->caller : QString();
}

bool RollcallBook::sign(const QString &roomId, const Person &person, const QDateTime &at)
{
    const auto it = m_rooms.find(roomId);
    if (it == m_rooms.end() || !it->running)
        return false;
    // One signature per person id keeps the signed-in count in end() from exceeding the total.
    for (const Signature &signature : std::as_const(it->signatures))
        if (signature.person.id == person.id)
            return false;
    it->signatures.append({person, at});
    return true;
}

std::optional<RollcallBook::Totals> RollcallBook::end(const QString &roomId, const QStringList &participants)
{
    const auto it = m_rooms.find(roomId);
    if (it == m_rooms.end() || !it->running)
        return std::nullopt;
    // The entry stays in the table because save() still needs its signatures; a second end() finds
    // it stopped and returns nothing.
    it->running = false;
    // The set counts each id once: with a and b present, and a and c signed in before c left, the
    // total is 3 and the signed-in count 2.
    QSet<QString> called(participants.begin(), participants.end());
    for (const Signature &signature : std::as_const(it->signatures))
        called.insert(signature.person.id);
    return Totals{int(called.size()), int(it->signatures.size())};
}

QString RollcallBook::save(const QString &roomId, const QString &caller, const SheetTexts &texts, const QDateTime &at)
{
    const auto it = m_rooms.find(roomId);
    // The empty check keeps a nameless caller from matching a roll call stored with an empty one.
    if (it == m_rooms.end() || it->running || it->caller != caller || caller.isEmpty())
        return QString();
    QString text = cell(texts.result) + QLatin1Char('\n');
    text += cell(texts.signTimeTitle) + QLatin1Char('\t') + cell(texts.accountTitle) + QLatin1Char('\t')
            + cell(texts.nameTitle) + QLatin1Char('\n');
    for (const Signature &signature : std::as_const(it->signatures))
        text += signature.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\t')
                + cell(signature.person.account) + QLatin1Char('\t') + cell(signature.person.name) + QLatin1Char('\n');
    // "rollcall", the minute, two digits of its own and ".xls": the client titles the sheet by
    // the part between "rollcall" and the last six characters.
    const QString minute = at.toString(QStringLiteral("yyyyMMddHHmm"));
    QString name;
    // The empty name forces the first pass, then n rises until the name is free. n = 7 gives "07",
    // and n = 123 puts "1" before "23", so the last six characters stay two digits and ".xls".
    for (int n = 0; name.isEmpty() || m_sheets.contains(name); ++n)
        name = QStringLiteral("rollcall%1%2%3.xls")
                   .arg(minute, n >= 100 ? QString::number(n / 100) : QString(),
                        QString::number(n % 100).rightJustified(2, QLatin1Char('0')));
    // The leading bytes are the UTF-8 byte order mark; room and caller are stored for the check in
    // sheet().
    m_sheets.insert(name, Sheet{roomId, caller, QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8()});
    return name;
}

QByteArray RollcallBook::sheet(const QString &fileName, const QString &roomId, const QString &caller) const
{
    const auto it = m_sheets.constFind(fileName);
    if (it == m_sheets.constEnd() || caller.isEmpty() || it->caller != caller || it->roomId != roomId)
        return {};
    return it->content;
}

platform::Value RollcallBook::saveState() const
{
    using platform::Value;
    Value rooms = Value::object();
    for (auto it = m_rooms.cbegin(); it != m_rooms.cend(); ++it) {
        Value signatures = Value::array();
        for (const Signature &signature : it->signatures) {
            Value entry = Value::object();
            entry.set(QStringLiteral("id"), signature.person.id);
            entry.set(QStringLiteral("account"), signature.person.account);
            entry.set(QStringLiteral("name"), signature.person.name);
            // A double holds milliseconds since the epoch exactly up to 2^53, far beyond present
            // dates.
            entry.set(QStringLiteral("at"), Value::date(double(signature.at.toMSecsSinceEpoch())));
            signatures.append(entry);
        }
        Value rollcall = Value::object();
        rollcall.set(QStringLiteral("caller"), it->caller);
        rollcall.set(QStringLiteral("running"), it->running);
        rollcall.set(QStringLiteral("signatures"), signatures);
        rooms.set(it.key(), rollcall);
    }
    Value sheets = Value::object();
    for (auto it = m_sheets.cbegin(); it != m_sheets.cend(); ++it) {
        Value sheet = Value::object();
        sheet.set(QStringLiteral("roomId"), it->roomId);
        sheet.set(QStringLiteral("caller"), it->caller);
        sheet.set(QStringLiteral("content"), Value::bytes(it->content));
        sheets.set(it.key(), sheet);
    }
    Value state = Value::object();
    state.set(QStringLiteral("rooms"), rooms);
    state.set(QStringLiteral("sheets"), sheets);
    return state;
}

// Merges into what is held: entries with the same room or file name are replaced, others remain.
void RollcallBook::restoreState(const platform::Value &state)
{
    const auto text = [](const platform::Value &record, const char *name) { return record.get(QString::fromLatin1(name)).stringOr(); };
    for (const auto &[roomId, rollcall] : state.get(QStringLiteral("rooms")).fields()) {
        // Anything but a stored boolean true restores the roll call as ended.
        Rollcall restored{text(rollcall, "caller"), {}, rollcall.get(QStringLiteral("running")).isBool() && rollcall.get(QStringLiteral("running")).toBool()};
        for (const platform::Value &entry : rollcall.get(QStringLiteral("signatures")).items())
            restored.signatures.append({Person{text(entry, "id"), text(entry, "account"), text(entry, "name")},
                                        QDateTime::fromMSecsSinceEpoch(qint64(entry.get(QStringLiteral("at")).numberOr(0)))});
        m_rooms.insert(roomId, restored);
    }
    for (const auto &[fileName, sheet] : state.get(QStringLiteral("sheets")).fields())
        m_sheets.insert(fileName, Sheet{text(sheet, "roomId"), text(sheet, "caller"), sheet.get(QStringLiteral("content")).bytesOr()});
}

} // namespace devserver
