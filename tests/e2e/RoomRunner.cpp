#include "RoomRunner.h"

#include "RoomRunCatalogue.h"
#include "RoomRunChecker.h"
#include "RoomRunModel.h"
#include "RoomRunWorld.h"

namespace {

// How long the room may still take to agree whole once everybody is back and it has been quiet.
constexpr int kWholeAfterReturnMs = 20000;

// One room run's processes, model, catalogue and checker.
class RoomRun : public SeededRunner::Run
{
public:
    RoomRun(const QString &folder, bool relayAsSent, const QStringList &leftOut)
        : m_world(folder, relayAsSent), m_catalogue(m_world, m_model), m_checker(m_world, m_model)
    {
        m_catalogue.leaveOut(leftOut);
    }

    SeededRunner::Failure start(RunOutcome &) override
    {
        if (!m_world.startServer())
            return {{QStringLiteral("the server did not start")}, {}};
        for (const QString &account : RoomRunModel::startingAccounts())
            m_world.startClient(account, account);
        for (const QString &account : RoomRunModel::startingAccounts())
            if (!m_world.client(account)->waitInRoom(60000))
                return {{QStringLiteral("%1 never entered the room").arg(account)}, QString::fromUtf8(m_world.client(account)->output())};
        if (RoomRunChecker::Verdict first = m_checker.settle(30000, true); !first.failures.isEmpty())
            return {QStringList{QStringLiteral("before the first step")} + first.failures, first.shown};
        return {};
    }

    std::optional<RunStep> next(RunSource &source, int done, int &skipped) override { return source.next(m_catalogue, done, skipped); }

    QStringList perform(const RunStep &step) override
    {
        if (const QString refused = m_catalogue.perform(step); !refused.isEmpty())
            return {QStringLiteral("%1: %2").arg(step.action, refused)};
        return {};
    }

    // Where the server decides when the room is back, its room must first stay the same with
    // everybody back; then all of it is compared, as after any other step.
    SeededRunner::Failure settle(const RunStep &step) override
    {
        RoomRunChecker::Verdict verdict = m_checker.settle(m_catalogue.settleMs(step), !m_catalogue.serverDecides(step));
        if (verdict.failures.isEmpty() && m_catalogue.serverDecides(step))
            verdict = m_checker.settle(kWholeAfterReturnMs, true);
        return {verdict.failures, verdict.shown};
    }

    QString shown() override { return m_checker.settle(0, false).shown; }

    // Every running client's window.
    QStringList savePictures(const QString &dir, const QString &prefix) override
    {
        QStringList saved;
        for (const QString &profile : m_world.running()) {
            const QString path = QStringLiteral("%1/%2-%3.png").arg(dir, prefix, profile);
            if (m_world.client(profile)->grab().save(path))
                saved << path;
        }
        return saved;
    }

    QString folder() const override { return m_world.folder(); }

private:
    RoomRunWorld m_world;
    RoomRunModel m_model;
    RoomRunCatalogue m_catalogue;
    RoomRunChecker m_checker;
};

} // namespace

RoomRunner::RoomRunner(const QString &folder, bool relayAsSent)
    : SeededRunner(folder, QStringLiteral("RoomRun-%1-") + (relayAsSent ? QStringLiteral("AsSent") : QStringLiteral("Stamped"))),
      m_relayAsSent(relayAsSent)
{
}

std::unique_ptr<SeededRunner::Run> RoomRunner::newRun(const QString &folder, const QStringList &leftOut)
{
    return std::make_unique<RoomRun>(folder, m_relayAsSent, leftOut);
}
