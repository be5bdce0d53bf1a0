#pragma once

#include "platform/value/Value.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// How a window with one row per participant (the video pickers, the polling window) follows who
// is in the room while it is shown: once the notice that changed the room's participant list is
// done, each listed participant without a row gets one, in the list's order, and the rows of
// those no longer listed go. An entry a notice renewed in place (taken out and put back) keeps
// its row as it is. A hidden window is left alone: it is filled again when it is shown.
class ParticipantFollow : public QObject
{
    Q_OBJECT
public:
    struct Rows
    {
        std::function<bool(const QString &id)> has;
        std::function<QList<QString>()> ids;
        std::function<void(const platform::Value &entry)> add;
        std::function<void(const QString &id)> remove;
    };
    // `window` follows from now on, for as long as it lives.
    static void attach(QWidget *window, Rows rows);

private:
    ParticipantFollow(QWidget *window, Rows rows);
    void follow();

    QWidget *m_window;
    Rows m_rows;
    bool m_queued = false;
};
