#include "RoomRunAction.h"

#include "RoomRunActing.h"
#include "RoomRunModel.h"
#include "RoomRunWorld.h"

using namespace roomrun;

namespace {

const QString kPollingWin = QStringLiteral("UIPollingWin");
// The shortest period the window accepts: the most turns a run can see.
const QString kPollingSeconds = QStringLiteral("10");

// The presenter opens his polling window: from the wall's own tools, else from the application
// menu of the navigation bar.
QString openPollingWin(ClientProcess &teacher, const RoomRunModel &model)
{
    if (model.mode() == 2)
        return refusal(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxPolling")), QStringLiteral("the wall's polling button"));
    if (const QString refused = refusal(teacher.click(QStringLiteral("UIRoom"), 0, QStringLiteral("naviEntry4")),
                                        QStringLiteral("the application menu"));
        !refused.isEmpty())
        return refused;
    return refusal(teacher.clickOnceReachable(QStringLiteral("UIAppMenu"), 0, QStringLiteral("poArea"), kActMs),
                   QStringLiteral("the menu's polling row"));
}

// Clicks the window's `button` and closes the window with its close box.
QString clickAndClose(ClientProcess &teacher, const QString &button)
{
    if (const QString refused = refusal(teacher.clickOnceReachable(kPollingWin, 0, button, kActMs), button); !refused.isEmpty())
        return refused;
    return refusal(teacher.click(kPollingWin, 0, QStringLiteral("closeBox")), QStringLiteral("the polling window's close box"));
}

// Those the window's select-all takes: everybody in the room but whom a cell holds by hand.
QStringList selectable(const RoomRunModel &model)
{
    QStringList out;
    for (const QString &account : model.present())
        if (!model.cells().contains(account))
            out << account;
    return out;
}

// He types the period over what the input shows, ticks everybody and starts.
QString startPolling(RoomRunWorld &world, RoomRunModel &model)
{
    ClientProcess &teacher = clientOf(world, kTeacher);
    model.startPolling(selectable(model));
    if (const QString refused = openPollingWin(teacher, model); !refused.isEmpty())
        return refused;
    if (const QString refused = refusal(teacher.onceReachable([&] { return teacher.typeInto(kPollingWin, QStringLiteral("tiLen"), QString()); },
                                                              kActMs),
                                        QStringLiteral("the period input"));
        !refused.isEmpty())
        return refused;
    teacher.press(QStringLiteral("A"), true);
    if (const QString refused = refusal(teacher.typeInto(kPollingWin, QStringLiteral("tiLen"), kPollingSeconds), QStringLiteral("the period"));
        !refused.isEmpty())
        return refused;
    if (teacher.text(kPollingWin, QStringLiteral("tiLen")) != kPollingSeconds)
        return QStringLiteral("the period input shows \"%1\"").arg(teacher.text(kPollingWin, QStringLiteral("tiLen")));
    if (const QString refused = refusal(teacher.click(kPollingWin, 0, QStringLiteral("selectAllButton")), QStringLiteral("select all"));
        !refused.isEmpty())
        return refused;
    return clickAndClose(teacher, QStringLiteral("startButton"));
}

} // namespace

namespace roomrun {

const QList<RoomRunAction> &pollingActions()
{
    static const QList<RoomRunAction> table{
        {"pollStart", 2, [](const RoomRunModel &m) { return teacherIf(!m.polling() && !selectable(m).isEmpty()); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &) { return startPolling(w, m); }},
        // While it runs: everybody taken anew (1), or nobody (0): the cells keep whom the last
        // turn gave them.
        {"pollChange", 2, [](const RoomRunModel &m) { return teacherIf(m.polling()); },
         [](const RoomRunModel &, const QString &) { return QList<int>{0, 1}; },
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             ClientProcess &teacher = clientOf(w, kTeacher);
             m.changePollCandidates(step.arg == 1 ? selectable(m) : QStringList{});
             if (const QString refused = openPollingWin(teacher, m); !refused.isEmpty())
                 return refused;
             return clickAndClose(teacher, step.arg == 1 ? QStringLiteral("selectAllButton") : QStringLiteral("deselectAllButton"));
         }},
        // The same button ends it once it runs.
        {"pollStop", 2, [](const RoomRunModel &m) { return teacherIf(m.polling()); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &) {
             ClientProcess &teacher = clientOf(w, kTeacher);
             m.stopPolling();
             if (const QString refused = openPollingWin(teacher, m); !refused.isEmpty())
                 return refused;
             return clickAndClose(teacher, QStringLiteral("startButton"));
         }},
    };
    return table;
}

} // namespace roomrun
