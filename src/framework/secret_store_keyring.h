// The system keyring as the secret store sees it: read, write and remove one secret by key.
// QtSecretKeyring talks to the desktop keyring through qtkeychain; tests inject fakes.
#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace tavoro::fw {

class SecretKeyring {
public:
    enum class Status {
        Ok,
        NotFound,
        // No keyring answered, it is locked, access was refused or it failed otherwise.
        Unavailable,
    };
    struct ReadResult {
        Status status{Status::Unavailable};
        QString value;
    };

    virtual ~SecretKeyring() = default;
    virtual QCoro::Task<ReadResult> read(QString key) = 0;
    virtual QCoro::Task<Status> write(QString key, QString value) = 0;
    // Removing a key the keyring does not hold is Ok.
    virtual QCoro::Task<Status> remove(QString key) = 0;
};

class QtSecretKeyring final : public SecretKeyring {
public:
    // service groups our items in the keyring; limit bounds one call to a keyring that hangs.
    explicit QtSecretKeyring(QString service, std::chrono::milliseconds limit = std::chrono::seconds(10));

    QCoro::Task<ReadResult> read(QString key) override;
    QCoro::Task<Status> write(QString key, QString value) override;
    QCoro::Task<Status> remove(QString key) override;

private:
    QString m_service;
    std::chrono::milliseconds m_limit;
};

} // namespace tavoro::fw
