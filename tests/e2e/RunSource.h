#pragma once

#include "RunStep.h"

#include <QString>

#include <optional>
#include <random>

// Where a run's steps come from: drawn from a seed, or replayed from a list. `Catalogue` draws
// a step its model allows (an empty action when none) and tells whether it allows a given one.
struct RunSource
{
    std::optional<std::mt19937_64> random;
    int count = 0;
    RunSteps given;
    QString name;       // "seed-N" or "replay", for the pictures' names

    static RunSource seeded(quint64 seed, int steps)
    {
        RunSource source;
        source.random.emplace(seed);
        source.count = steps;
        source.name = QStringLiteral("seed-%1").arg(seed);
        return source;
    }
    static RunSource replaying(const RunSteps &steps)
    {
        RunSource source;
        source.given = steps;
        source.name = QStringLiteral("replay");
        return source;
    }

    // The next step (none when the run is over); `skipped` counts given steps the model no
    // longer allows.
    template<typename Catalogue>
    std::optional<RunStep> next(const Catalogue &catalogue, int done, int &skipped)
    {
        if (random) {
            if (done >= count)
                return std::nullopt;
            RunStep step = catalogue.draw(*random);
            return step.action.isEmpty() ? std::nullopt : std::optional(step);
        }
        while (!given.isEmpty()) {
            const RunStep step = given.takeFirst();
            if (catalogue.allows(step))
                return step;
            ++skipped;
        }
        return std::nullopt;
    }

    // Why the run is not whole once `next` has no more (empty: it is): a seed must do all its
    // steps, and a replay at least one, so that neither passes without having tried anything.
    QString shortfall(int done, int skipped) const
    {
        if (random && done < count)
            return QStringLiteral("the catalogue had no step to draw after %1 of %2 steps").arg(done).arg(count);
        if (!random && done == 0)
            return QStringLiteral("no step was done: the model allowed none of the %1 given").arg(skipped);
        return {};
    }
};
