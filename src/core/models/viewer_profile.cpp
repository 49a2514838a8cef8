/*
 * Reads, writes, copies and orders viewer profiles, and tells which profile ids and avatar ids are
 * recognised. A stored list passes through listFromJsonString, which reads each object with the
 * forgiving fromJson and then drops those whose id fails isViewerProfileId; listToJsonString
 * writes the list back. newId makes ids of the very form that test accepts, so a new profile
 * survives the next load.
 */
#include "viewer_profile.h"

#include "core/models/whole_number.h"
#include "core/observability/report_error.h"
#include "framework/utf8_data.h"

#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>


namespace tavoro {

namespace profileids {

bool isViewerProfileId(const QString &id)
{
    // The third group has to start with 4 and the fourth with 8, 9, a or b, in either letter case;
    // the pattern is compiled once.
    static const QRegularExpression uuidV4(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"),
        QRegularExpression::CaseInsensitiveOption);
    return uuidV4.match(id).hasMatch();
}

bool isAcceptedProfileId(const QString &id)
{
    return id == kPlaylistArchive || isViewerProfileId(id);
}

} // namespace profileids

ViewerProfile ViewerProfile::fromJson(const QJsonObject &json)
{
    // Nothing fails here: a field of the wrong kind takes its default, and a missing id stays
    // empty for the caller to judge.
    ViewerProfile p;
    const QJsonValue id = json.value(QStringLiteral("id"));
    p.id = id.isString() ? id.toString() : QString();
    const QJsonValue name = json.value(QStringLiteral("name"));
    p.name = name.isString() ? name.toString().trimmed() : QString();
    if (p.name.isEmpty())
        p.name = QStringLiteral("Profile");
    const QJsonValue color = json.value(QStringLiteral("accentColor"));
    p.accentColor = jsonTruncatedWholeNumber(color).value_or(kDefaultAccentColor);
    const QJsonValue emoji = json.value(QStringLiteral("emoji"));
    const QString emojiText = emoji.isString() ? emoji.toString().trimmed() : QString();
    p.emoji = emojiText.isEmpty() ? QStringLiteral("a01") : emojiText.left(8);
    const QJsonValue remote = json.value(QStringLiteral("remoteId"));
    if (remote.isString() && !remote.toString().trimmed().isEmpty())
        p.remoteId = remote.toString().trimmed();
    // Only a JSON true counts; 1, "true" or a missing key reads as false.
    p.remoteHasCredentials = json.value(QStringLiteral("remoteHasCredentials")) == QJsonValue(true);
    return p;
}

QJsonObject ViewerProfile::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("accentColor"), double(accentColor)},
                       {QStringLiteral("emoji"), emoji},
                       {QStringLiteral("remoteId"), remoteId ? QJsonValue(*remoteId) : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("remoteHasCredentials"), remoteHasCredentials}};
}

QList<ViewerProfile> ViewerProfile::listFromJsonString(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument doc = fw::parseJsonData(text->toUtf8(), &error);
    // Unreadable text gives the same empty list as no text, so a caller cannot tell the two apart.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return {};
    QList<ViewerProfile> out;
    int dropped = 0;
    for (const QJsonValue &v : doc.array()) {
        if (!v.isObject())
            continue;
        ViewerProfile p = fromJson(v.toObject());
        if (p.id.isEmpty())
            continue;
        // The stricter test, without the kPlaylistArchive exception. Non-objects and empty ids
        // were skipped above without being counted, so the report covers unusable ids alone.
        if (!profileids::isViewerProfileId(p.id)) {
            ++dropped;
            continue;
        }
        out.append(std::move(p));
    }
    if (dropped > 0) {
        const QString message = QStringLiteral("dropped %1 stored viewer profile(s) with an unusable id").arg(dropped);
        qWarning().noquote() << "[Profiles]" << message;
        reportError(message, QString(), QStringLiteral("viewer profiles"), true);
    }
    return out;
}

QString ViewerProfile::listToJsonString(const QList<ViewerProfile> &profiles)
{
    QJsonArray array;
    for (const auto &p : profiles)
        array.append(p.toJson());
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Unset changes keep the old value; id and accentColor have no branch here and carry over.
ViewerProfile ViewerProfile::copyWith(const Changes &changes) const
{
    ViewerProfile p = *this;
    if (changes.name)
        p.name = *changes.name;
    if (changes.emoji)
        p.emoji = *changes.emoji;
    if (changes.remoteId)
        p.remoteId = *changes.remoteId;
    if (changes.remoteHasCredentials)
        p.remoteHasCredentials = *changes.remoteHasCredentials;
    return p;
}

QString ViewerProfile::newId()
{
    quint8 bytes[16];
    for (auto &b : bytes)
        b = quint8(QRandomGenerator::system()->bounded(256));
    // Sets the version 4 and variant bits: byte 6 of 0xAB becomes 0x4B and byte 8 of 0xFF becomes
    // 0xBF, as isViewerProfileId demands.
    bytes[6] = quint8((bytes[6] & 0x0F) | 0x40);
    bytes[8] = quint8((bytes[8] & 0x3F) | 0x80);
    static const char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12, 36 characters with the 32
        // digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out.append(QLatin1Char('-'));
        out.append(QLatin1Char(hex[bytes[i] >> 4]));
        out.append(QLatin1Char(hex[bytes[i] & 0xF]));
    }
    return out;
}

QList<ViewerProfile> ViewerProfile::orderByRecentUsage(const QList<ViewerProfile> &profiles, const QStringList &usageIds)
{
    if (profiles.size() <= 1 || usageIds.isEmpty())
        return profiles;
    QHash<QString, qsizetype> byId;
    for (qsizetype i = 0; i < profiles.size(); ++i)
        byId.insert(profiles[i].id, i);
    QList<ViewerProfile> out;
    QSet<QString> placed;
    // Used profiles come first in usage order, unknown and repeated ids are passed over, and the
    // rest keep their order: A, B, C with usage C, X, C, A gives C, A, B.
    for (const QString &id : usageIds) {
        auto it = byId.constFind(id);
        if (it == byId.cend() || placed.contains(id))
            continue;
        placed.insert(id);
        out.append(profiles[*it]);
    }
    for (const auto &p : profiles)
        if (!placed.contains(p.id))
            out.append(p);
    return out;
}

QString profileAvatarAssetPath(const QString &avatarId)
{
    return QStringLiteral("assets/profile_avatars/") + avatarId.trimmed() + QStringLiteral(".webp");
}

bool isGeneratedProfileAvatar(const std::optional<QString> &avatarId)
{
    if (!avatarId)
        return false;
    static const QSet<QString> builtIn = [] {
        // Two-digit padding gives a01 to a12; a01 is also what fromJson falls back to.
        QSet<QString> s;
        for (int i = 1; i <= 12; ++i)
            s.insert(QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0')));
        return s;
    }();
    return builtIn.contains(avatarId->trimmed());
}

} // namespace tavoro
