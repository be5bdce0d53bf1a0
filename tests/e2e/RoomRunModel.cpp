#include "RoomRunModel.h"
#include "RoomRunRecords.h"

#include <QJsonArray>

#include <algorithm>

namespace {

struct Person
{
    const char *account;
    const char *id;
    const char *name;
    bool manages;
    bool starts;
};

// The accounts of the run's rooms file (RoomRunWorld writes the two late ones into it).
constexpr Person kPeople[] = {
    {"teacher", "1", "Teacher", true, true}, {"bob", "12", "Bob", true, true},      {"alice", "11", "Alice", false, true},
    {"carol", "13", "Carol", false, true},   {"dave", "14", "Dave", false, false}, {"erin", "15", "Erin", false, false},
};

const Person *person(const QString &account)
{
    for (const Person &p : kPeople)
        if (account == QLatin1String(p.account))
            return &p;
    return nullptr;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}



} // namespace

RoomRunModel::RoomRunModel()
{
    for (const QString &account : startingAccounts())
        m_present.insert(account);
}

const QStringList &RoomRunModel::everybody()
{
    static const QStringList all = [] {
        QStringList out;
        for (const Person &p : kPeople)
            out << QString::fromLatin1(p.account);
        return out;
    }();
    return all;
}

const QStringList &RoomRunModel::startingAccounts()
{
    static const QStringList starting = [] {
        QStringList out;
        for (const Person &p : kPeople)
            if (p.starts)
                out << QString::fromLatin1(p.account);
        return out;
    }();
    return starting;
}

QString RoomRunModel::userId(const QString &account)
{
    const Person *p = person(account);
    return p ? QString::fromLatin1(p->id) : QString();
}

QString RoomRunModel::shownName(const QString &account)
{
    const Person *p = person(account);
    return p ? QString::fromLatin1(p->name) : account;
}

bool RoomRunModel::manages(const QString &account)
{
    const Person *p = person(account);
    return p && p->manages;
}

QStringList RoomRunModel::present() const
{
    QStringList out;
    for (const QString &account : everybody())
        if (m_present.contains(account))
            out << account;
    return out;
}

QStringList RoomRunModel::absent() const
{
    QStringList out;
    for (const QString &account : everybody())
        if (!m_present.contains(account) && (!m_lock || m_lockedIn.contains(account) || manages(account)))
            out << account;
    return out;
}

QStringList RoomRunModel::lockedOut() const
{
    QStringList out;
    for (const QString &account : everybody())
        if (!m_present.contains(account) && !absent().contains(account))
            out << account;
    return out;
}

QStringList RoomRunModel::presentParticipants() const
{
    QStringList out = present();
    out.removeAll(QStringLiteral("teacher"));
    return out;
}

int RoomRunModel::cellCount() const
{
    if (m_mode == 0)
        return 0;
    // A stage without a layout of its own shows six cells.
    return m_layout.isEmpty() ? (m_mode == 1 ? 6 : 0) : m_layout.toInt();
}

void RoomRunModel::setMode(int mode, const QString &layout)
{
    // A new mode or layout empties the cells and the queue; a new mode ends the speech.
    if (mode != m_mode)
        m_speaker.clear();
    m_mode = mode;
    m_layout = layout;
    m_player.changeMode(mode);
    m_cells.clear();
    m_queue.clear();
}

void RoomRunModel::toggleCamera(const QString &account)
{
    if (!m_cameraOff.remove(account))
        m_cameraOff.insert(account);
}

void RoomRunModel::toggleMicrophone(const QString &account)
{
    if (!m_micOff.remove(account))
        m_micOff.insert(account);
}

void RoomRunModel::setLock(bool on)
{
    m_lock = on;
    m_lockedIn = on ? m_present : QSet<QString>();
}

void RoomRunModel::removeFromCell(const QString &account)
{
    m_cells.removeAll(account);
    if (account != QLatin1String("teacher"))
        m_micOff.remove(account);
}

void RoomRunModel::giveFloor(const QString &account)
{
    // The floor switches her microphone on again for the speech.
    m_micOff.remove(account);
    m_speaker = account;
    m_queue.removeAll(account);
}

void RoomRunModel::startPolling(const QStringList &candidates)
{
    m_polling = true;
    m_polledInRun.clear();
    changePollCandidates(candidates);
}

void RoomRunModel::changePollCandidates(const QStringList &candidates)
{
    m_pollCandidates = candidates;
    for (const QString &account : candidates)
        m_polledInRun.insert(account);
}

void RoomRunModel::stopPolling()
{
    // Its end renews every user list as a turn does, the raised hands emptied.
    m_queue.clear();
    m_polling = false;
    m_pollCandidates.clear();
    m_polledInRun.clear();
}

void RoomRunModel::arrive(const QString &account)
{
    m_chat.forget(account);
    m_present.insert(account);
    if (m_lock)
        m_lockedIn.insert(account);
    // A program started anew starts with its camera and microphone on.
    m_cameraOff.remove(account);
    m_micOff.remove(account);
}

void RoomRunModel::leave(const QString &account)
{
    m_chat.forget(account);
    m_present.remove(account);
    m_cells.removeAll(account);
    m_queue.removeAll(account);
    if (m_speaker == account)
        m_speaker.clear();
}

void RoomRunModel::loseConnection(const QString &account)
{
    m_cells.removeAll(account);
    m_queue.removeAll(account);
    if (m_speaker == account)
        m_speaker.clear();
}

void RoomRunModel::restartServer()
{
    // A restart loses a room password changed during the class, strokes drawn while the server
    // was away, the camera, microphone and chat limits a manager set on one participant, and a
    // file upload in the middle of its exchange. The run does none of these (the chat bans of one are the school office's, which the
    // server keeps, and no stroke is drawn while it is away), so its room comes back whole.
}

QStringList RoomRunModel::pollingDifferences(const QStringList &cells) const
{
    // Polling turns over time: the cells hold those put there by hand, and candidates it chose.
    QStringList out;
    for (const QString &held : m_cells)
        if (!cells.contains(held))
            out << QStringLiteral("server cells lack %1, put there by hand, while polling runs").arg(held);
    for (const QString &occupant : cells)
        if (!m_cells.contains(occupant) && !m_polledInRun.contains(occupant))
            out << QStringLiteral("server cell of %1, neither put there by hand nor polled").arg(occupant);
    return out;
}

QStringList RoomRunModel::turnDifferences(const QJsonObject &serverRoom) const
{
    if (!m_polling || m_mode == 0)
        return {};
    const QStringList members = roomrun::accountsOf(serverRoom.value(QStringLiteral("members")).toArray());
    const QStringList cells = roomrun::accountsOf(serverRoom.value(QStringLiteral("cells")).toArray());
    // Where a cell is free and somebody in the room waits for a turn, a turn gives it.
    bool waiting = false;
    for (const QString &candidate : m_pollCandidates)
        waiting = waiting || (members.contains(candidate) && !m_cells.contains(candidate));
    const bool polled = std::any_of(cells.begin(), cells.end(), [this](const QString &occupant) { return !m_cells.contains(occupant); });
    if (waiting && !polled && m_cells.size() < cellCount())
        return {QStringLiteral("server cells: polling gave nobody a free cell")};
    return {};
}

QStringList RoomRunModel::differences(const QJsonObject &serverRoom, bool whole) const
{
    QStringList out;
    const auto differ = [&](const QString &what, const QString &expected, const QString &found) {
        if (expected != found)
            out << QStringLiteral("server %1: %2, expected %3").arg(what, found.isEmpty() ? QStringLiteral("(none)") : found,
                                                                   expected.isEmpty() ? QStringLiteral("(none)") : expected);
    };
    const QStringList members = roomrun::accountsOf(serverRoom.value(QStringLiteral("members")).toArray());
    differ(QStringLiteral("members"), sorted(present()).join(QLatin1Char(',')), sorted(members).join(QLatin1Char(',')));
    const QStringList cells = roomrun::accountsOf(serverRoom.value(QStringLiteral("cells")).toArray());
    // Whatever the model knows: a cell holds somebody in the room, once.
    for (const QString &occupant : cells)
        if (!members.contains(occupant))
            out << QStringLiteral("server cell of %1, who is not in the room").arg(occupant);
        else if (cells.count(occupant) > 1)
            out << QStringLiteral("server cells hold %1 more than once").arg(occupant);
    // Lost connections and restarts leave the whiteboards as they were.
    out += m_boards.differences(serverRoom.value(QStringLiteral("boards")).toObject());
    if (!whole)
        return out;
    const QJsonObject room = serverRoom.value(QStringLiteral("room")).toObject();
    differ(QStringLiteral("mode"), QString::number(m_mode), QString::number(room.value(QStringLiteral("roomMode")).toInt()));
    if (m_mode != 0)
        differ(QStringLiteral("layout"), m_layout,
               room.value(m_mode == 2 ? QStringLiteral("videosLayout") : QStringLiteral("roomLayout")).toString());
    if (m_polling)
        out += pollingDifferences(cells);
    else
        differ(QStringLiteral("cells"), sorted(m_cells).join(QLatin1Char(',')), sorted(cells).join(QLatin1Char(',')));
    differ(QStringLiteral("polling"), QString::number(int(m_polling)), QString::number(room.value(QStringLiteral("pollingFlag")).toInt()));
    out += m_chat.differences(serverRoom);
    const auto flag = [&](const char *name) { return QString::number(room.value(QString::fromLatin1(name)).toInt()); };
    differ(QStringLiteral("No videos"), QString::number(int(m_noVideos)), flag("limitAllVideoFlag"));
    differ(QStringLiteral("No sound"), QString::number(int(m_noSound)), flag("limitAllAudioFlag"));
    differ(QStringLiteral("lock"), QString::number(int(m_lock)), flag("lock"));
    differ(QStringLiteral("speaker"), m_speaker, serverRoom.value(QStringLiteral("speaker")).toString());
    differ(QStringLiteral("queue"), m_queue.join(QLatin1Char(',')), roomrun::stringsOf(serverRoom.value(QStringLiteral("queue")).toArray()).join(QLatin1Char(',')));
    out += m_player.differences(serverRoom);
    for (const QJsonValue &value : serverRoom.value(QStringLiteral("members")).toArray()) {
        const QJsonObject member = value.toObject();
        const QString account = member.value(QStringLiteral("account")).toString();
        differ(QStringLiteral("camera of %1").arg(account), camerasPictures(account) ? QStringLiteral("on") : QStringLiteral("off"),
               member.value(QStringLiteral("publishVideoFlag")).toDouble() == 1 ? QStringLiteral("off") : QStringLiteral("on"));
    }
    return out;
}
