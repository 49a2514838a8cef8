#include "stream_item.h"

#include "epg_text.h"
#include "json_read.h"
#include "json_write.h"
#include "text_utils.h"

namespace tavoro {

namespace {

std::optional<QString> streamItemCurrentProgram(const QJsonObject &json)
{
    for (const char *key : {"current_program", "now_playing", "now_playing_title", "program_title", "epg_title"}) {
        const auto text = jsonText(json.value(QLatin1String(key)));
        if (!text)
            continue;
        const QStringView t = textutil::trimmed(*text);
        if (!t.isEmpty())
            return decodeEpgDisplayText(t);
    }
    return std::nullopt;
}

}  // namespace

StreamItem StreamItem::fromJson(const QJsonObject &json)
{
    StreamItem s;
    s.streamId = jsonWholeNumber(json.value(QLatin1String("stream_id"))).value_or(0);
    s.name = jsonTextOr(json.value(QLatin1String("name")));
    s.streamIcon = jsonText(json.value(QLatin1String("stream_icon")));
    s.epgChannelId = jsonText(json.value(QLatin1String("epg_channel_id")));
    s.categoryId = jsonText(json.value(QLatin1String("category_id")));
    s.containerExtension = jsonWholeNumber(json.value(QLatin1String("container_extension")));
    s.currentProgram = streamItemCurrentProgram(json);
    s.added = jsonWholeNumber(json.value(QLatin1String("added")));
    s.customSid = jsonWholeNumber(json.value(QLatin1String("custom_sid")));
    s.tvArchive = jsonWholeNumber(json.value(QLatin1String("tv_archive")));
    s.tvArchiveDuration = jsonWholeNumber(json.value(QLatin1String("tv_archive_duration")));
    s.directUrl = jsonText(json.value(QLatin1String("direct_url")));
    return s;
}

QJsonObject StreamItem::toJson() const
{
    return QJsonObject{
        {QStringLiteral("stream_id"), streamId},
        {QStringLiteral("name"), name},
        {QStringLiteral("stream_icon"), optionalToJson(streamIcon)},
        {QStringLiteral("epg_channel_id"), optionalToJson(epgChannelId)},
        {QStringLiteral("category_id"), optionalToJson(categoryId)},
        {QStringLiteral("container_extension"), optionalToJson(containerExtension)},
        {QStringLiteral("current_program"), optionalToJson(currentProgram)},
        {QStringLiteral("added"), optionalToJson(added)},
        {QStringLiteral("custom_sid"), optionalToJson(customSid)},
        {QStringLiteral("tv_archive"), optionalToJson(tvArchive)},
        {QStringLiteral("tv_archive_duration"), optionalToJson(tvArchiveDuration)},
        {QStringLiteral("direct_url"), optionalToJson(directUrl)},
    };
}

QByteArray StreamItem::toJsonText() const
{
    static const QStringList keys{
        QStringLiteral("stream_id"),   QStringLiteral("name"),           QStringLiteral("stream_icon"),
        QStringLiteral("epg_channel_id"), QStringLiteral("category_id"), QStringLiteral("container_extension"),
        QStringLiteral("current_program"), QStringLiteral("added"),      QStringLiteral("custom_sid"),
        QStringLiteral("tv_archive"),  QStringLiteral("tv_archive_duration"), QStringLiteral("direct_url")};
    return writeJsonOrdered(toJson(), keys);
}

StreamItem StreamItem::withCatchupOf(const StreamItem &other) const
{
    StreamItem copy = *this;
    copy.tvArchive = other.tvArchive;
    copy.tvArchiveDuration = other.tvArchiveDuration;
    return copy;
}

}  // namespace tavoro
