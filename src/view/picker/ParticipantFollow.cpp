/*
 * Keeps a window's participant rows in step with the room's user list through the callbacks in
 * Rows. A list change queues one follow(), which adds missing rows and then removes stale ones.
 */
#include "view/picker/ParticipantFollow.h"

#include "model/QvliveModelLocator.h"
#include "viewkit/ModelWatch.h"
#include "vo/FieldSource.h"

#include <QSet>
#include <QWidget>

void ParticipantFollow::attach(QWidget *window, Rows rows)
{
    // The window is the QObject parent and deletes the follower with itself.
    new ParticipantFollow(window, std::move(rows));
}

ParticipantFollow::ParticipantFollow(QWidget *window, Rows rows) : QObject(window), m_window(window), m_rows(std::move(rows))
{
    auto *model = QvliveModelLocator::getInstance();
    ModelWatch::list(model, QStringLiteral("userList"), [model] { return model->userList().get(); }, this, [this] {
        // Several changes in one go share a single queued pass.
        if (m_queued)
            return;
        m_queued = true;
        QMetaObject::invokeMethod(this, [this] {
            m_queued = false;
            follow();
        }, Qt::QueuedConnection);
    });
}

void ParticipantFollow::follow()
{
    if (m_window->isHidden())
        return;
    QSet<QString> listed;
    for (const platform::Value &entry : QvliveModelLocator::getInstance()->userList()->items()) {
        const QString id = FieldSource::toText(entry.get(QStringLiteral("id")));
        listed.insert(id);
        if (!m_rows.has(id))
            m_rows.add(entry);
    }
    // ids() returns its own list, so removing rows does not disturb the loop.
    for (const QString &id : m_rows.ids())
        if (!listed.contains(id))
            m_rows.remove(id);
}
