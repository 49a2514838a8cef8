/*
 * Each keyring call builds one QtKeychain job, runs it through a shared coroutine and folds
 * QtKeychain's many errors into the few states callers act on. The coroutine yields the job's
 * error, or nothing when no answer came, which callers see as Unavailable. A job that outlives its
 * limit is not cancelled, so a write or removal reported as Unavailable may still reach the
 * keyring later.
 */
#include "secret_store_keyring.h"
#include "signal_wait.h"

#include <QDebug>
#include <QPointer>

#include <qt6keychain/keychain.h>

namespace tavoro::fw {

namespace {

const char *keyringErrorName(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError: return "none";
    case QKeychain::EntryNotFound: return "not found";
    case QKeychain::CouldNotDeleteEntry: return "could not delete";
    case QKeychain::AccessDeniedByUser: return "denied by user";
    case QKeychain::AccessDenied: return "access denied";
    case QKeychain::NoBackendAvailable: return "no backend";
    case QKeychain::NotImplemented: return "not implemented";
    case QKeychain::OtherError: return "other";
    }
    return "unknown";
}

// Starts job and waits for it; nullopt when it outlives the limit.
QCoro::Task<std::optional<QKeychain::Error>> runKeyringJob(QKeychain::Job *job, std::chrono::milliseconds limit)
{
    job->setAutoDelete(true);
    // Without a keyring backend the job fails rather than storing the secret in plain text.
    job->setInsecureFallback(false);
    QPointer<QKeychain::Job> guard(job);
    // finished must not be emitted inside start(), since the wait connects to it only afterwards.
    job->start();
    // a result that comes as the limit passes must not resume this frame a second time
    const auto done = co_await nextSignal(job, &QKeychain::Job::finished, limit);
    // An empty done means the time passed or the job was destroyed first; guard covers a job
    // destroyed between the signal and this resumption.
    if (!done || !guard)
        co_return std::nullopt;
    co_return guard->error();
}

// missingIsOk is for removal, where an absent entry is the wanted outcome: EntryNotFound gives Ok
// when it is true and NotFound when it is false.
SecretKeyring::Status keyringStatusOf(std::optional<QKeychain::Error> error, bool missingIsOk)
{
    if (!error) {
        qWarning() << "[SECRETS] keyring did not answer in time";
        return SecretKeyring::Status::Unavailable;
    }
    switch (*error) {
    case QKeychain::NoError:
        return SecretKeyring::Status::Ok;
    case QKeychain::EntryNotFound:
        return missingIsOk ? SecretKeyring::Status::Ok : SecretKeyring::Status::NotFound;
    default:
        qWarning() << "[SECRETS] keyring failed:" << keyringErrorName(*error);
        return SecretKeyring::Status::Unavailable;
    }
}

} // namespace

QtSecretKeyring::QtSecretKeyring(QString service, std::chrono::milliseconds limit)
    : m_service(std::move(service))
    , m_limit(limit)
{
}

QCoro::Task<SecretKeyring::ReadResult> QtSecretKeyring::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    // The text stays in the job and is fetched after the wait, when the job may already be gone.
    QPointer<QKeychain::ReadPasswordJob> guard(job);
    const auto error = co_await runKeyringJob(job, m_limit);
    ReadResult result;
    result.status = keyringStatusOf(error, false);
    // The job deletes itself only after finished() has returned to the event loop.
    if (result.status == Status::Ok && guard)
        result.value = guard->textData();
    else if (result.status == Status::Ok)
        result.status = Status::Unavailable;
    co_return result;
}

QCoro::Task<SecretKeyring::Status> QtSecretKeyring::write(QString key, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    const auto error = co_await runKeyringJob(job, m_limit);
    co_return keyringStatusOf(error, false);
}

QCoro::Task<SecretKeyring::Status> QtSecretKeyring::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const auto error = co_await runKeyringJob(job, m_limit);
    co_return keyringStatusOf(error, true);
}

} // namespace tavoro::fw
