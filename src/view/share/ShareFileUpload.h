#pragma once

#include "platform/value/Value.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class ShareFile;

namespace platform::device {
class Timer;
}

// A file from this device becomes a shared file of the room: its bytes go to the room's file
// server, whose answer is the session under which it prepares the file; the status of that
// session is polled every 2 seconds until the server reports the file done (or an error, or
// the polls run out); the prepared file is then registered with the web application and
// announced to the room. Every end says so through `finished`.
class ShareFileUpload : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPollMs = 2000;
    static constexpr int kMaxPolls = 30;
    static constexpr qint64 kMaxFileBytes = 100 * 1024 * 1024;

    explicit ShareFileUpload(QObject *parent = nullptr);
    ~ShareFileUpload() override;

    // Sends the file at `path`, read as the transfer takes it; false (and nothing sent) while
    // another upload runs. A file that cannot be sent (unreadable, too large, no room) ends at
    // once with `finished`, and the run never starts.
    bool upload(const QString &path);
    // Ends the run without a word (the window closed): a poll stops, answers still on their way
    // are dropped.
    void cancel();
    bool running() const { return m_running; }
    bool polling() const;

    // The file server's answer to the upload: the session text.
    void uploadCompleteDataHandler(const QString &answer);
    void startCheckTimer();
    void stopCheckTimer();
    void checkShareFileStatus();
    // A shared-file request of the signed-in user to the web application: the action, the room,
    // the user and their account and password (so it goes as a POST form).
    static platform::Value userForm(const QString &action);
    // Registers a prepared file and announces it.
    void saveUploadFile(const std::shared_ptr<ShareFile> &record);

    // A session text as a "name=value" pair (one leading ";" allowed); nothing for any other text.
    static std::optional<QString> validSession(const QString &text);
    // Where the status of `session` is asked: with no query in the file server's address, the
    // session becomes the first query variable; otherwise it goes as a path parameter just before
    // the query.
    static QUrl statusAddress(const QString &fileServer, const QString &session);

Q_SIGNALS:
    // `ok`: the file is registered and announced. `message`: what to tell the user.
    void finished(bool ok, const QString &message);
    // A run starts or ends, however it ends (finished, or cancelled without a word).
    void runningChanged(bool running);

private:
    void fail(const QString &message = QString());
    void setRunning(bool running);

    platform::device::Timer *m_timer = nullptr;
    QString m_session;
    QString m_fileName;
    int m_polls = 0;
    int m_run = 0;
    bool m_running = false;
};
