/*
 * Keeps the tick targets in registration order and lets tasks register or remove others while a
 * walk is running. Dead and removed entries are dropped by prune(), which does nothing while
 * m_walking is above zero, so the indexes in executeAll() stay valid.
 */
#include "model/TaskList.h"

bool TaskList::append(QObject *owner, TaskObject *task)
{
    if (!owner || !task || contains(task))
        return false;
    m_entries.append({owner, task});
    return true;
}

bool TaskList::remove(const TaskObject *task)
{
    for (Entry &entry : m_entries) {
        if (entry.task == task && isLive(entry)) {
            // Cleared in place so that a walk in progress keeps its positions.
            entry.task = nullptr;
            prune();
            return true;
        }
    }
    return false;
}

bool TaskList::contains(const TaskObject *task) const
{
    for (const Entry &entry : m_entries) {
        // The liveness test also covers a reused address: a new task placed where a dead one was
        // is not taken for the old entry.
        if (entry.task == task && isLive(entry))
            return true;
    }
    return false;
}

int TaskList::size() const
{
    int live = 0;
    for (const Entry &entry : m_entries)
        live += isLive(entry) ? 1 : 0;
    return live;
}

void TaskList::executeAll()
{
    ++m_walking;
    for (int i = 0; i < m_entries.size(); ++i) {
        // Copied, because a task that appends may move the list's storage during the call.
        const Entry entry = m_entries.at(i);
        if (isLive(entry))
            entry.task->executeTask();
    }
    --m_walking;
    prune();
}

void TaskList::prune()
{
    if (m_walking > 0)
        return;
    m_entries.removeIf([this](const Entry &entry) { return !isLive(entry); });
}
