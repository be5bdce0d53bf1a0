#pragma once

#include <QList>
#include <QtGlobal>
#include <QString>
#include <QStringList>

#include <optional>

// One user action of a seeded run (the room run, the frame run): what is done (an entry of the
// run's catalogue), by or to whom (an account or a client), and a number the action reads (a
// layout, a path to the switch). The steps of a run are kept as drawn, so that the shrinker
// replays any part of them without the generator.
struct RunStep
{
    QString action;
    QString who;
    int arg = 0;

    QString text() const { return arg ? QStringLiteral("%1 %2 %3").arg(action, who).arg(arg) : QStringLiteral("%1 %2").arg(action, who); }
};

using RunSteps = QList<RunStep>;

namespace runsteps {

// The steps numbered one a line, as a failure lists them.
inline QString listed(const RunSteps &steps)
{
    QStringList lines;
    for (qsizetype i = 0; i < steps.size(); ++i)
        lines << QStringLiteral("  %1 %2").arg(i + 1, 3).arg(steps.at(i).text());
    return lines.join(QLatin1Char('\n'));
}

// The steps as a replay takes them by hand: the inverse of `parsed`.
inline QString given(const RunSteps &steps)
{
    QStringList texts;
    for (const RunStep &step : steps)
        texts << step.text();
    return texts.join(QStringLiteral("; "));
}

// Steps given by hand ("action who [number]", separated by semicolons); none where one of them
// is not a step, which `wrong` then names.
inline std::optional<RunSteps> parsed(const QString &given, QString *wrong = nullptr)
{
    RunSteps steps;
    for (const QString &text : given.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = text.simplified().split(QLatin1Char(' '));
        if (words.size() < 2) {
            if (wrong)
                *wrong = text;
            return std::nullopt;
        }
        steps << RunStep{words.at(0), words.at(1), words.size() > 2 ? words.at(2).toInt() : 0};
    }
    return steps;
}

// A run's number setting from the environment (scripts/room-run, scripts/frame-run), else
// `fallback`.
inline int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariable(name).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace runsteps
