/*
 * Turns each read, write or remove into a QtKeychain job and returns at once; the answer comes
 * through the job's finished signal. The three share runJob, which starts the job, drops the
 * answer if the context died and logs real errors, while each caller's lambda translates the job's
 * error into its own handler's result.
 */
#include "platform/device/KeychainCredentialStore.h"

#include <QDebug>

#include <qt6keychain/keychain.h>

namespace platform::device {

namespace {

// Starts `job` and runs `onFinished` with it when it ends, unless `context` died first.
void runJob(QKeychain::Job *job, QObject *context, std::function<void(QKeychain::Job *)> onFinished)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QPointer<QObject> guard(context);
    // A null QPointer alone cannot tell a context that died from one never given; without this
    // flag, calls made with no context would go unanswered.
    const bool guarded = context != nullptr;
    QObject::connect(job, &QKeychain::Job::finished, job, [guard, guarded, onFinished](QKeychain::Job *done) {
        if (guarded && !guard)
            return;
        // A missing entry is an ordinary answer, so it is not logged.
        if (done->error() != QKeychain::NoError && done->error() != QKeychain::EntryNotFound)
            qInfo().noquote() << "keyring:" << done->errorString();      // never the secret
        if (onFinished)
            onFinished(done);
    });
    job->start();
}

} // namespace

void KeychainCredentialStore::read(const QString &key, QObject *context, ReadHandler onRead)
{
    auto *job = new QKeychain::ReadPasswordJob(QString::fromLatin1(kService));
    job->setKey(key);
    runJob(job, context, [onRead](QKeychain::Job *done) {
        if (!onRead)
            return;
        // A missing entry and a failing keyring both read as nullopt; the caller cannot tell them
        // apart.
        if (done->error() != QKeychain::NoError)
            onRead(std::nullopt);
        else
            onRead(static_cast<QKeychain::ReadPasswordJob *>(done)->textData());
    });
}

void KeychainCredentialStore::write(const QString &key, const QString &secret, QObject *context, DoneHandler onDone)
{
    auto *job = new QKeychain::WritePasswordJob(QString::fromLatin1(kService));
    job->setKey(key);
    job->setTextData(secret);
    runJob(job, context, [onDone](QKeychain::Job *done) {
        if (onDone)
            onDone(done->error() == QKeychain::NoError);
    });
}

void KeychainCredentialStore::remove(const QString &key, QObject *context, DoneHandler onDone)
{
    auto *job = new QKeychain::DeletePasswordJob(QString::fromLatin1(kService));
    job->setKey(key);
    runJob(job, context, [onDone](QKeychain::Job *done) {
        // Removing a key that is not there counts as done, since the secret is absent either way.
        if (onDone)
            onDone(done->error() == QKeychain::NoError || done->error() == QKeychain::EntryNotFound);
    });
}

} // namespace platform::device
