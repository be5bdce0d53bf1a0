#pragma once

#include "RoomRunPlayerModel.h"
#include "RoomRunBoardModel.h"
#include "RoomRunChatModel.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

// What the room of a run should be after the steps so far, kept from the actions alone: who is
// in the room, the mode, its layout and who the cells hold, the room-wide switches, each
// person's own camera and microphone, the raised hands and the speaker, video polling, and the
// chat (RoomRunChatModel). The catalogue draws
// only actions that the model allows, and the checker compares the server's room with it.
// Steps whose return the server decides (a dropped or frozen connection, a second login, a
// restart) change it as the server promises to (`loseConnection`, `restartServer`), so that
// the room is compared whole after them too.
class RoomRunModel
{
public:
    RoomRunModel();

    // The accounts a run can use: the presenter, the assistant, the participants who start and
    // those who arrive later.
    static const QStringList &everybody();
    static const QStringList &startingAccounts();
    static QString userId(const QString &account);
    static QString shownName(const QString &account);
    // Whether the room's bans pass this account by (the presenter, an assistant with the right).
    static bool manages(const QString &account);

    QStringList present() const;    // in the room, in everybody()'s order
    bool isPresent(const QString &account) const { return m_present.contains(account); }
    QStringList absent() const;     // may arrive (never came, or left), as the lock allows
    QStringList lockedOut() const;  // not in the room, and the lock refuses them
    // Participants (not the presenter) in the room.
    QStringList presentParticipants() const;

    int mode() const { return m_mode; }
    QString layout() const { return m_layout; }
    int cellCount() const;
    const QStringList &cells() const { return m_cells; }
    bool noVideos() const { return m_noVideos; }
    bool noSound() const { return m_noSound; }
    bool locked() const { return m_lock; }
    QString speaker() const { return m_speaker; }
    const QStringList &queue() const { return m_queue; }
    bool cameraOn(const QString &account) const { return m_cameraOff.contains(account) == false; }
    bool microphoneOn(const QString &account) const { return m_micOff.contains(account) == false; }
    // Whether her camera publishes pictures: her own switch, and no ban that holds for her.
    bool camerasPictures(const QString &account) const { return cameraOn(account) && !(m_noVideos && !manages(account)); }

    // Video polling: whether it runs and whom it takes turns with (the presenter's list; one
    // who leaves stays on it). The cells then hold those put there by hand (`cells`) and,
    // beside them, those a turn gave a cell: candidates of the run, now or before its list
    // changed; its end leaves the first alone.
    bool polling() const { return m_polling; }
    const QStringList &pollCandidates() const { return m_pollCandidates; }
    void startPolling(const QStringList &candidates);
    void changePollCandidates(const QStringList &candidates);
    void stopPolling();

    const RoomRunChatModel &chat() const { return m_chat; }
    RoomRunChatModel &chat() { return m_chat; }

    void setMode(int mode, const QString &layout);
    void invite(const QString &account) { m_cells.append(account); }
    // Taken off her cell, a participant's own microphone is switched on again (her client
    // undoes a switch-off made on the way in, and cannot tell it from her own).
    void removeFromCell(const QString &account);
    void toggleCamera(const QString &account);
    void toggleMicrophone(const QString &account);
    void setNoVideos(bool on) { m_noVideos = on; }
    void setNoSound(bool on) { m_noSound = on; }
    void setLock(bool on);
    void raiseHand(const QString &account) { m_queue.append(account); }
    void lowerHand(const QString &account) { m_queue.removeAll(account); }
    void giveFloor(const QString &account);
    void endSpeech() { m_speaker.clear(); }
    void arrive(const QString &account);
    void leave(const QString &account);
    // Her connections end (a broken network, a frozen program the server gave up on, an
    // earlier login that a new one replaces): the server frees her cell, takes her hand down
    // and ends her speech as for one who leaves, and she comes back by herself.
    void loseConnection(const QString &account);
    // The server is killed and started again, and keeps the room as the class left it.
    void restartServer();

    // What the model says against the server's room (empty: they agree): who is in it and that
    // every cell holds one of them, and with `whole` also its fields, cells, hands and cameras.
    QStringList differences(const QJsonObject &serverRoom, bool whole) const;
    // What a polling turn still owes the server's room: a free cell while somebody in the room
    // waits for a turn. Kept apart from `differences` because a turn has its period to come.
    QStringList turnDifferences(const QJsonObject &serverRoom) const;

    // The room's shared player.
    const RoomRunPlayerModel &player() const { return m_player; }
    RoomRunPlayerModel &player() { return m_player; }
    const RoomRunBoardModel &boards() const { return m_boards; }
    RoomRunBoardModel &boards() { return m_boards; }

private:
    RoomRunBoardModel m_boards;
    QStringList pollingDifferences(const QStringList &cells) const;

    QSet<QString> m_present;
    QSet<QString> m_lockedIn;
    int m_mode = 0;
    QString m_layout;
    QStringList m_cells;
    bool m_noVideos = false;
    bool m_noSound = false;
    bool m_lock = false;
    QString m_speaker;
    QStringList m_queue;
    QSet<QString> m_cameraOff;
    QSet<QString> m_micOff;
    RoomRunPlayerModel m_player;
    bool m_polling = false;
    QStringList m_pollCandidates;
    QSet<QString> m_polledInRun;
    RoomRunChatModel m_chat;
};
