#pragma once

#include "platform/value/Value.h"

#include <QWidget>

// One cell of a stage or wall layout: the user it shows (a server user record, null while the
// cell is empty) under its 1-based cell number. This first form keeps the user and counts the
// replays it was asked for; the cell's video and controls come with the video cells.
class UIVideoListItem : public QWidget
{
    Q_OBJECT
public:
    explicit UIVideoListItem(int cellIndex, QWidget *parent = nullptr);

    int cellIndex() const { return m_cellIndex; }
    const platform::Value &user() const { return m_user; }
    bool isEmpty() const { return !m_user.isObject(); }
    QString userId() const;
    QString pollingTime() const;

    void setUser(const platform::Value &user) { m_user = user; }
    void clearUser() { m_user = platform::Value::null(); }
    void setPollingTime(const QString &pollingTime);

    // Plays the shown user's video again.
    void replayVideo() { ++m_replayCount; }
    int replayCount() const { return m_replayCount; }

private:
    int m_cellIndex;
    platform::Value m_user = platform::Value::null();
    int m_replayCount = 0;
};
