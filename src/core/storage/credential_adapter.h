// The binary box record of a Credential (record type id 0): a field count, then each field
// index followed by its tagged value.
#pragma once

#include "core/models/credential.h"

#include <QByteArray>

namespace tavoro {

class BoxReader;
class BoxWriter;

namespace credentialrecord {
constexpr quint8 kTypeId = 0;

void write(const Credential &credential, BoxWriter &writer);
// Throws BoxDecodeError when fields 0 to 2 are missing or not texts, or the bytes run out. Fields 3
// to 5 of another kind are read leniently (a whole real or numeric text port, a number as text);
// what cannot be read so is absent.
Credential read(BoxReader &reader);
// Registers the adapter with the store (idempotent).
void registerAdapter();
} // namespace credentialrecord

} // namespace tavoro
