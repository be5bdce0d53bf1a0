#pragma once

#include "model/TaskObject.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <type_traits>

// The objects the periodic task tick calls, in the order they registered. Entries are held
// weakly: an object that dies leaves the list by itself and is never called again, and an object
// registers once however often it asks.
class TaskList
{
public:
    // `owner` keeps the entry alive; `task` is what the tick calls. Returns false when the task
    // is already registered or either pointer is null.
    bool append(QObject *owner, TaskObject *task);

    // For the usual case of a QObject that is its own task.
    template<typename T>
    bool append(T *object)
    {
        static_assert(std::is_base_of_v<QObject, T> && std::is_base_of_v<TaskObject, T>,
                      "a task object must be a QObject and a TaskObject");
        return append(static_cast<QObject *>(object), static_cast<TaskObject *>(object));
    }

    bool remove(const TaskObject *task);
    bool contains(const TaskObject *task) const;
    // Live entries only.
    int size() const;
    bool isEmpty() const { return size() == 0; }

    // One tick: calls every live entry in list order. The length is read before each step, so an
    // entry appended during the walk is called in the same walk; entries that die or are removed
    // during the walk are skipped.
    void executeAll();

private:
    struct Entry {
        QPointer<QObject> owner;
        TaskObject *task;
    };
    bool isLive(const Entry &entry) const { return entry.task && !entry.owner.isNull(); }
    void prune();

    QList<Entry> m_entries;
    int m_walking = 0;
};
