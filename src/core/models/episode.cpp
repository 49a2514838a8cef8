/*
 * Reads an episode from provider JSON, writes it back and compares episode ids. Reading accepts
 * several spellings of a key, at the top level and in the nested info object, and takes the first
 * text that is not blank. Both writers put plot and image at the top level under keys the reader
 * also looks up there, so they are found again without an info object.
 */
#include "episode.h"

#include "json_read.h"
#include "json_write.h"
#include "text_utils.h"
#include "whole_number.h"

namespace tavoro {

namespace {

std::optional<QString> episodeFirstNonEmpty(const QJsonObject &json, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const auto text = jsonText(json.value(QLatin1String(key)));
        if (!text)
            continue;
        const QString t = textutil::trimmedString(*text);
        if (!t.isEmpty())
            return t;
    }
    return std::nullopt;
}

QString episodeIdFrom(const QJsonValue &v)
{
    // The number reading goes first, so a numeric id is stored as plain digits; otherwise the id
    // is the trimmed text, or empty when there is none.
    if (const auto n = jsonTruncatedWholeNumber(v))
        return QString::number(*n);
    const auto text = jsonText(v);
    return text ? textutil::trimmedString(*text) : QString();
}

std::optional<qint64> episodeIdNumber(QStringView id)
{
    qint64 n = 0;
    if (textutil::parseDecimalInt(id, &n))
        return n;
    // Text the integer parser turns down may still be a number in another spelling, such as "1e3".
    bool ok = false;
    const double d = textutil::trimmed(id).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return truncatedWholeNumber(d);
}

}  // namespace

Episode Episode::fromJson(const QJsonObject &json)
{
    Episode e;
    e.id = episodeIdFrom(jsonFirstPresent(json, {"id", "stream_id"}));
    // A missing episode number becomes 0, while a missing season stays empty.
    e.episodeNum = jsonWholeNumber(json.value(QLatin1String("episode_num"))).value_or(0);
    e.title = jsonTextOr(json.value(QLatin1String("title")));
    e.containerExtension = jsonText(json.value(QLatin1String("container_extension")));
    const QJsonObject info = asJsonMap(json.value(QLatin1String("info")));
    e.plot = episodeFirstNonEmpty(json, {"plot", "description", "overview", "storyline", "synopsis"});
    if (!e.plot)
        e.plot = episodeFirstNonEmpty(info, {"plot", "description", "overview", "storyline", "synopsis", "movie_plot"});
    e.duration = jsonText(info.value(QLatin1String("duration")));
    // Here info goes before the top level, the reverse of the plot. The order of the keys decides
    // which picture wins when several are filled in.
    e.image = episodeFirstNonEmpty(info, {"movie_image", "cover", "image", "icon", "episode_icon", "episode_image",
                                          "thumbnail", "thumb", "still_path", "backdrop", "screenshot"});
    if (!e.image)
        e.image = episodeFirstNonEmpty(json, {"cover", "image", "movie_image", "icon", "episode_icon", "thumbnail"});
    e.added = jsonText(json.value(QLatin1String("added")));
    e.season = jsonWholeNumber(json.value(QLatin1String("season")));
    e.directUrl = jsonText(json.value(QLatin1String("direct_url")));
    return e;
}

QJsonObject Episode::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("episode_num"), episodeNum},
        {QStringLiteral("title"), title},
        {QStringLiteral("container_extension"), optionalToJson(containerExtension)},
        {QStringLiteral("plot"), optionalToJson(plot)},
        {QStringLiteral("image"), optionalToJson(image)},
        {QStringLiteral("added"), optionalToJson(added)},
        {QStringLiteral("season"), optionalToJson(season)},
        {QStringLiteral("direct_url"), optionalToJson(directUrl)},
    };
}

// Writes the same keys as toJson without building a QJsonObject; a field added to one belongs in
// the other and in fromJson.
QByteArray Episode::toJsonText() const
{
    return JsonObjectWriter(256)
        .field("id", QStringView(id))
        .field("episode_num", episodeNum)
        .field("title", QStringView(title))
        .field("container_extension", containerExtension)
        .field("plot", plot)
        .field("image", image)
        .field("added", added)
        .field("season", season)
        .field("direct_url", directUrl)
        .finish();
}

bool episodeIdsMatch(QStringView a, QStringView b)
{
    // Comparing the text first lets ids that are not numbers match, and also two blank ones. "007"
    // and "7" differ as text but match as numbers below.
    if (textutil::trimmed(a) == textutil::trimmed(b))
        return true;
    const auto na = episodeIdNumber(a);
    const auto nb = episodeIdNumber(b);
    return na && nb && *na == *nb;
}

}  // namespace tavoro
