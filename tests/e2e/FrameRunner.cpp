/*
 * Plays one seeded run against a real desktop: the seeded runner it derives from gets a fresh run
 * object from newRun, which ties together the world of processes, a model of what should be seen,
 * a catalogue of steps and a checker. A step is drawn from the catalogue, performed, then settled
 * by comparing the program with the model. Catalogue and checker are built on the same world and
 * model, so what settling changes in the model counts for later steps.
 */
#include "FrameRunner.h"

#include "FrameRunCatalogue.h"
#include "FrameRunChecker.h"
#include "FrameRunModel.h"
#include "FrameRunWorld.h"

namespace {

// One frame run's desktop, model, catalogue and checker.
class FrameRun : public SeededRunner::Run
{
public:
    FrameRun(const QString &folder, const QStringList &leftOut) : m_world(folder), m_catalogue(m_world, m_model), m_checker(m_world, m_model)
    {
        m_catalogue.leaveOut(leftOut);
    }

    SeededRunner::Failure start(RunOutcome &outcome) override
    {
        if (const QString why = m_world.start(); !why.isEmpty()) {
            outcome.notForThisMachine = FrameRunWorld::notForThisMachine(why);
            return {{QStringLiteral("the desktop did not start"), why}, {}};
        }
        m_world.startUser();
        // The prefix goes on the first failure only: {a, b} becomes {"before the first step: a",
        // b}.
        if (FrameRunChecker::Verdict first = m_checker.settle(30000); !first.failures.isEmpty())
            return {QStringList{QStringLiteral("before the first step: ") + first.failures.value(0)} + first.failures.mid(1), first.shown};
        return {};
    }

    std::optional<RunStep> next(RunSource &source, int done, int &skipped) override { return source.next(m_catalogue, done, skipped); }

    QStringList perform(const RunStep &step) override
    {
        QStringList failed = m_catalogue.perform(step);
        if (!failed.isEmpty() && !m_world.user().running())
            failed << QStringLiteral("the program ended (%1)").arg(m_world.user().ending());
        return failed;
    }

    SeededRunner::Failure settle(const RunStep &step) override
    {
        const FrameRunChecker::Verdict verdict = m_checker.settle(m_catalogue.settleMs(step));
        if (!verdict.failures.isEmpty())
            return {verdict.failures, verdict.shown};
        // A refusal goes by itself after a while: once seen, its going is the program's.
        if (m_model.alert == FrameRunModel::Alert::Refusal) {
            // Reached only when the verdict has no failures, so an alert no longer shown counts as
            // gone and the model drops it.
            if (verdict.alertShown)
                m_model.refusalSeen = true;
            else
                m_model.alert = FrameRunModel::Alert::None;
        }
        return {};
    }

    // Waits 0 ms and takes only the description; failures are ignored and the model stays as it
    // is.
    QString shown() override { return m_checker.settle(0).shown; }

    // The program's window as the user saw it.
    QStringList savePictures(const QString &dir, const QString &prefix) override
    {
        const QString screen = QStringLiteral("%1/%2-screen.png").arg(dir, prefix);
        if (m_world.user().running() && m_world.user().grab().save(screen))
            return {screen};
        return {};
    }

    QString folder() const override { return m_world.folder(); }

private:
    // Members are initialised in this order: the world and the model must precede the catalogue
    // and the checker, whose constructors take them.
    FrameRunWorld m_world;
    FrameRunModel m_model;
    FrameRunCatalogue m_catalogue;
    FrameRunChecker m_checker;
};

} // namespace

FrameRunner::FrameRunner(const QString &folder) : SeededRunner(folder, QStringLiteral("FrameRun-%1"))
{
}

std::unique_ptr<SeededRunner::Run> FrameRunner::newRun(const QString &folder, const QStringList &leftOut)
{
    return std::make_unique<FrameRun>(folder, leftOut);
}
