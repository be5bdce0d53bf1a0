/*
 * Steps that the frame run's actions share: opening and closing a client's windows, waiting for
 * them, and reporting failures. A failure travels as a list of strings whose first entry names the
 * check, and an empty list means success, so callers pass a non-empty one straight on. What is
 * open is read from the client afresh on each look.
 */
#include "FrameRunAction.h"

#include "ClientProcess.h"

#include <QJsonArray>

namespace framerun {

// upTo(3) gives 0, 1, 2; a count of 0 gives an empty list, and the catalogue does not draw an
// action without arguments.
QList<int> upTo(int count)
{
    QList<int> out;
    for (int i = 0; i < count; ++i)
        out << i;
    return out;
}

QStringList couldNotAct(const QString &why)
{
    return {QStringLiteral("the user could not act"), why};
}

QStringList refused(const QString &what, const HookAnswer &answer)
{
    return answer ? QStringList() : couldNotAct(QStringLiteral("%1: %2").arg(what, answer.why()));
}

QStringList refused(const QString &what, const ::testing::AssertionResult &result)
{
    return result ? QStringList() : couldNotAct(QStringLiteral("%1: %2").arg(what, QString::fromStdString(result.message())));
}

std::optional<QJsonObject> shownWindow(ClientProcess &client, const QString &className)
{
    for (const QJsonValue &w : client.request({{QStringLiteral("op"), QStringLiteral("frame")}}).value(QStringLiteral("windows")).toArray())
        if (w.toObject().value(QStringLiteral("class")).toString() == className)
            return w.toObject();
    return std::nullopt;
}

QStringList openFrom(ClientProcess &client, const QString &opener, const QString &window, QJsonObject *shown)
{
    // "UIRight/boxSettings" splits into the view and its child; without a slash, value(1) gives an
    // empty child name.
    const QStringList path = opener.split(QLatin1Char('/'));
    if (QStringList no = refused(window, client.clickOnceReachable(path.at(0), 0, path.value(1), 10000)); !no.isEmpty())
        return no;
    // Filled inside the wait, so the state handed out is the very look that found the window.
    std::optional<QJsonObject> found;
    if (!client.waitFor([&](const QJsonObject &) { return (found = shownWindow(client, window)).has_value(); }, 10000))
        return couldNotAct(QStringLiteral("%1 did not open").arg(window));
    if (shown)
        *shown = *found;
    return {};
}

void closeAgain(ClientProcess &client, const QString &window, bool menu)
{
    client.onceReachable([&] {
        if (!shownWindow(client, window))
            return HookAnswer::done();
        // A menu goes with Escape, or with a press beside it where the window has no keyboard.
        if (menu && !client.press(QStringLiteral("Escape")))
            client.click(QStringLiteral("UIMessage"), 0, QStringLiteral("lblUserList"));
        else if (!menu)
            client.click(window, 0, QStringLiteral("closeBox"));
        // Refuses even after a successful press: only a later look that no longer finds the window
        // counts as done.
        return HookAnswer::refused(QStringLiteral("still open"));
    }, 10000);
}

QJsonObject settledWindow(ClientProcess &client, const std::function<bool(const QJsonObject &)> &there, int timeoutMs)
{
    QJsonObject window;
    int same = 0;
    client.waitFor([&](const QJsonObject &state) {
        const QJsonObject now = state.value(QStringLiteral("window")).toObject();
        // Counts looks equal to the one before: A, B, B, B, B gives 0, 0, 1, 2, 3, so any change
        // starts the count again.
        same = now == window ? same + 1 : 0;
        window = now;
        return there(now) && same >= 3;
    }, timeoutMs);
    // After a timeout this is the last look, so callers cannot assume that the condition held.
    return window;
}

} // namespace framerun
