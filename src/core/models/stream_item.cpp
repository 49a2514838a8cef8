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
    return JsonObjectWriter(384)
        .field("stream_id", streamId)
        .field("name", QStringView(name))
        .field("stream_icon", streamIcon)
        .field("epg_channel_id", epgChannelId)
        .field("category_id", categoryId)
        .field("container_extension", containerExtension)
        .field("current_program", currentProgram)
        .field("added", added)
        .field("custom_sid", customSid)
        .field("tv_archive", tvArchive)
        .field("tv_archive_duration", tvArchiveDuration)
        .field("direct_url", directUrl)
        .finish();
}

StreamItem StreamItem::withCatchupOf(const StreamItem &other) const
{
    StreamItem copy = *this;
    copy.tvArchive = other.tvArchive;
    copy.tvArchiveDuration = other.tvArchiveDuration;
    return copy;
}

}  // namespace tavoro
