#include "RoomRunAction.h"

#include "RoomRunActing.h"
#include "RoomRunModel.h"
#include "RoomRunWorld.h"

using namespace roomrun;

namespace {

const QString kWorkspace = QStringLiteral("UITabNavigator");

// The room's whiteboards are on screen but on the wall.
bool boardsShown(const RoomRunModel &model)
{
    return model.mode() != 2;
}

// Who may draw, turn pages and pick a tab: the presenter and the speaker, while the boards show.
QStringList boardDrawers(const RoomRunModel &model)
{
    if (!boardsShown(model))
        return {};
    QStringList out{kTeacher};
    if (!model.speaker().isEmpty())
        out << model.speaker();
    return out;
}

// The positions of the tabs but the shown one.
QList<int> otherTabs(const RoomRunModel &model)
{
    QList<int> out;
    for (int i = 0; i < model.boards().boards().size(); ++i)
        if (i != model.boards().currentIndex())
            out << i;
    return out;
}

QString workspaceClick(ClientProcess &client, const QString &control)
{
    return refusal(client.clickOnceReachable(kWorkspace, 0, control, kActMs), control);
}

} // namespace

namespace roomrun {

const QList<RoomRunAction> &boardActions()
{
    static const QList<RoomRunAction> table{
        // A stroke with the pen over the shown whiteboard; its length and direction from the number.
        {"stroke", 5, boardDrawers, [](const RoomRunModel &, const QString &) { return QList<int>{0, 1, 2, 3}; },
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             ClientProcess &client = clientOf(w, step.who);
             m.boards().stroke();
             if (const QString refused = workspaceClick(client, QStringLiteral("wbPenBox")); !refused.isEmpty())
                 return refused;
             const int dx = (step.arg % 2 ? -1 : 1) * (60 + 40 * step.arg);
             const int dy = (step.arg < 2 ? 1 : -1) * (30 + 10 * step.arg);
             return refusal(client.drag(QStringLiteral("WhiteBoardView"), 0, QString(), dx, dy, 12), QStringLiteral("the stroke"));
         }},
        // The presenter adds a whiteboard; the room shows it.
        {"newTab", 2,
         [](const RoomRunModel &m) { return teacherIf(boardsShown(m) && m.boards().boards().size() < RoomRunBoardModel::kMaxTabs); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &) {
             m.boards().add();
             return workspaceClick(clientOf(w, kTeacher), QStringLiteral("imgAddWB"));
         }},
        // The presenter or the speaker shows another tab (its head, by position).
        {"selectTab", 2, [](const RoomRunModel &m) { return otherTabs(m).isEmpty() ? QStringList{} : boardDrawers(m); },
         [](const RoomRunModel &m, const QString &) { return otherTabs(m); },
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             m.boards().selectAt(step.arg);
             return workspaceClick(clientOf(w, step.who), QStringLiteral("tabHead%1").arg(step.arg));
         }},
        // The presenter deletes the shown whiteboard (never the first) and answers Yes.
        {"closeTab", 1, [](const RoomRunModel &m) { return teacherIf(boardsShown(m) && m.boards().current() != 0); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &) {
             ClientProcess &teacher = clientOf(w, kTeacher);
             m.boards().removeShown();
             if (const QString refused = workspaceClick(teacher, QStringLiteral("imgDeleteWB")); !refused.isEmpty())
                 return refused;
             return refusal(teacher.clickOnceReachable(QStringLiteral("UIAlert"), 0, QStringLiteral("btnOk"), kActMs),
                            QStringLiteral("the delete question's Yes"));
         }},
    };
    return table;
}

} // namespace roomrun
