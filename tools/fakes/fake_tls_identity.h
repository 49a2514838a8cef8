// A self-signed identity for 127.0.0.1 and localhost, for the fake server's TLS mode.
// Test-only: clients reject it unless a test trusts fakeTlsCertificatePem() explicitly.
#pragma once

#include <QByteArray>

namespace tavoro::fakes {

QByteArray fakeTlsCertificatePem();
QByteArray fakeTlsPrivateKeyPem();

} // namespace tavoro::fakes
