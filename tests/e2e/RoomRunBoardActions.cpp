#include "RoomRunAction.h"

#include "RoomRunActing.h"
#include "RoomRunModel.h"
#include "RoomRunWorld.h"

#include "support/WaitUntil.h"

#include <QElapsedTimer>

#include <map>

using namespace roomrun;

namespace {

const QString kWorkspace = QStringLiteral("UITabNavigator");

// The room's whiteboards are on screen but on the wall and while the shared player holds the
// room's file in their place.
bool boardsShown(const RoomRunModel &model)
{
    return model.mode() != 2 && !model.player().isOpen();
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
    // The panel beside the room may show another tool (the player stays after its file went):
    // the user goes to the whiteboards first.
    if (!client.shows(kWorkspace)) {
        if (const QString refused = refusal(client.click(QStringLiteral("UIRoom"), 0, QStringLiteral("naviEntry0")),
                                            QStringLiteral("the Whiteboard entry"));
            !refused.isEmpty())
            return refused;
        if (!testsupport::waitUntil([&] { return client.shows(kWorkspace); }, kActMs))
            return QStringLiteral("the whiteboards did not come after the Whiteboard entry");
    }
    return refusal(client.clickOnceReachable(kWorkspace, 0, control, kActMs), control);
}

// The development server's demo document: three pages, converted one picture per page.
const QString kSlidesName = QStringLiteral("lesson-slides.pdf");
const QString kSlidesId = QStringLiteral("900000");
constexpr int kSlidesPages = 3;

QString slidesPage(int page)
{
    return QStringLiteral("%1/%2").arg(kSlidesId).arg(page);
}

// The page of the demo document the shown whiteboard shows; 0 for none.
int shownSlide(const RoomRunModel &model)
{
    const QString page = model.boards().shown().page;
    for (int i = 1; i <= kSlidesPages; ++i)
        if (page == slidesPage(i))
            return i;
    return 0;
}

// The page turns a drawer may make: back (-1) from the second page on, on (+1) before the last.
QList<int> pageTurns(const RoomRunModel &model)
{
    const int page = shownSlide(model);
    QList<int> out;
    if (page > 1)
        out << -1;
    if (page > 0 && page < kSlidesPages)
        out << 1;
    return out;
}

// A workspace takes one page-up or page-down click per 1.5 s and drops a later one silently:
// the run waits that out since the profile's last turn (a new process starts with none).
constexpr int kPageRepeatMs = 1500;
std::map<QString, QElapsedTimer> &lastPageTurns()
{
    static std::map<QString, QElapsedTimer> last;
    return last;
}

bool waitOutPageRepeat(const QString &profile)
{
    const auto last = lastPageTurns().find(profile);
    if (last == lastPageTurns().end())
        return true;
    constexpr int kMarginMs = 300;
    const QElapsedTimer since = last->second;
    return testsupport::waitUntil([&] { return since.elapsed() >= kPageRepeatMs + kMarginMs; }, kPageRepeatMs + 2 * kMarginMs);
}

// The presenter opens the demo document from the shared-file window: its first page comes on
// the shown whiteboard.
QString openSlides(ClientProcess &teacher)
{
    if (const QString refused = refusal(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxShareFile")), QStringLiteral("boxShareFile"));
        !refused.isEmpty())
        return refused;
    const QString window = QStringLiteral("UIShareFileWin");
    if (const QString refused = refusal(teacher.clickOnceReachable(window, 0, QStringLiteral("publicHeader"), kActMs),
                                        QStringLiteral("the public files' section"));
        !refused.isEmpty())
        return refused;
    const QString item = QStringLiteral("UIShareFileListItem");
    int row = -1;
    testsupport::waitUntil([&] {
        for (int i = 0; i < 6 && row < 0; ++i)
            if (teacher.text(item, QStringLiteral("fileName"), i) == kSlidesName)
                row = i;
        return row >= 0;
    }, kActMs);
    if (row < 0)
        return QStringLiteral("the shared-file window does not list %1").arg(kSlidesName);
    if (const QString refused = refusal(teacher.clickOnceReachable(item, row, QStringLiteral("fileName"), kActMs), kSlidesName);
        !refused.isEmpty())
        return refused;
    return teacher.shows(window) ? refusal(teacher.click(window, 0, QStringLiteral("closeBox")), window + QStringLiteral(" close box"))
                                 : QString();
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
        // The presenter opens the demo document on a whiteboard that shows no page yet (from the
        // player too: the room's sound file then goes and the boards come back).
        {"openSlides", 1, [](const RoomRunModel &m) { return teacherIf(m.mode() != 2 && m.boards().shown().page.isEmpty()); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &) {
             m.boards().showPage(slidesPage(1));
             m.player().close();
             return openSlides(clientOf(w, kTeacher));
         }},
        // The presenter or the speaker turns the document's page back (-1) or on (+1) with the arrows.
        {"turnPage", 3, [](const RoomRunModel &m) { return pageTurns(m).isEmpty() ? QStringList{} : boardDrawers(m); },
         [](const RoomRunModel &m, const QString &) { return pageTurns(m); },
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             m.boards().showPage(slidesPage(shownSlide(m) + step.arg));
             if (!waitOutPageRepeat(step.who))
                 return QStringLiteral("the page repeat time did not pass");
             const QString done = workspaceClick(clientOf(w, step.who), step.arg < 0 ? QStringLiteral("imgUp") : QStringLiteral("imgDown"));
             lastPageTurns()[step.who].start();
             return done;
         }},
    };
    return table;
}

} // namespace roomrun
