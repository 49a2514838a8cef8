/*
 * Reads live channels from a parsed QJsonObject or straight from JSON text, and writes them back
 * as an object or as text. Both readers share readStreamItemFields, which asks a source for values
 * by StreamItemJsonKey. The programme on air may come under several keys and is reduced to one
 * text. appendJsonTextOfLine rewrites a provider object without building a StreamItem, and when
 * its scan declines, the caller has to go through fromJson.
 */
#include "stream_item.h"

#include "json_read.h"
#include "json_line_writer.h"
#include "json_write.h"
#include "record_json.h"
#include "text_utils.h"

namespace tavoro {

namespace {

// Every key a channel is read from, in the order of StreamItemJsonKey; the programme keys
// last, best first.
enum StreamItemJsonKey : int {
    siStreamId,
    siName,
    siStreamIcon,
    siEpgChannelId,
    siCategoryId,
    siContainerExtension,
    siAdded,
    siCustomSid,
    siTvArchive,
    siTvArchiveDuration,
    siDirectUrl,
    siProgrammes,
    // The five programme keys fill slots 11 to 15. The end marker takes no slot of its own:
    // siCategoryIds reuses its value, 16, which makes siCount 17.
    siProgrammesEnd = siProgrammes + 5,
    siCategoryIds = siProgrammesEnd,
    siCount
};

constexpr std::string_view kStreamItemJsonKeys[] = {
    "stream_id", "name", "stream_icon", "epg_channel_id", "category_id", "container_extension", "added",
    "custom_sid", "tv_archive", "tv_archive_duration", "direct_url", "current_program", "now_playing",
    "now_playing_title", "program_title", "epg_title", "category_ids"};
// This checks the number of keys and not their order. Each name must stand at the index of its
// enum value, or a field would be read from another key.
static_assert(std::size(kStreamItemJsonKeys) == siCount);

// Takes the first programme text that is not blank. With "current_program" holding two spaces and
// "now_playing" holding "News", the result is "News". When all five are missing or blank there is
// no programme.
template<typename Source>
std::optional<QString> streamItemCurrentProgram(const Source &src)
{
    for (int key = siProgrammes; key < siProgrammesEnd; ++key) {
        const auto text = src.scratchText(key);
        if (!text)
            continue;
        // panels send the programme on air as plain text, unlike the guide's own answers
        const QStringView t = textutil::trimmed(*text);
        // The trimmed view points into text, which ends with this pass of the loop, so the result
        // has to be a copy.
        if (!t.isEmpty())
            return t.toString();
    }
    return std::nullopt;
}

// The field mapping for both readers. A missing id becomes 0 and a missing name an empty text; the
// rest stay unset when the source has no value for them.
template<typename Source>
void readStreamItemFields(StreamItem &s, const Source &src)
{
    s.streamId = src.wholeNumber(siStreamId).value_or(0);
    s.name = src.text(siName).value_or(QString());
    s.streamIcon = src.text(siStreamIcon);
    s.epgChannelId = src.text(siEpgChannelId);
    s.categoryId = src.text(siCategoryId);
    s.containerExtension = src.wholeNumber(siContainerExtension);
    s.currentProgram = streamItemCurrentProgram(src);
    s.added = src.wholeNumber(siAdded);
    s.customSid = src.wholeNumber(siCustomSid);
    s.tvArchive = src.wholeNumber(siTvArchive);
    s.tvArchiveDuration = src.wholeNumber(siTvArchiveDuration);
    s.directUrl = src.text(siDirectUrl);
}

}  // namespace

StreamItem StreamItem::fromJson(const QJsonObject &json)
{
    StreamItem s;
    readStreamItemFields(s, JsonObjectRecordSource(json, kStreamItemJsonKeys));
    return s;
}

std::optional<StreamItem> StreamItem::fromJsonLine(QByteArrayView line, qsizetype *used, JsonLineTextBlocks *texts)
{
    JsonLineValue values[siCount];
    // A declined scan returns before a record is built; with used given, the scanner reports
    // through it how far the object went.
    if (!scanJsonLineObject(line, kStreamItemJsonKeys, values, used))
        return std::nullopt;
    std::optional<StreamItem> s(std::in_place);
    readStreamItemFields(*s, JsonLineRecordSource(values, texts));
    return s;
}

bool StreamItem::appendJsonTextOfLine(QByteArrayView object, QByteArray &out, JsonLineValue *category)
{
    JsonLineValue v[siCount];
    // The scan is the one step that can fail, and it comes before the first write to out.
    if (!scanJsonLineObject(object, kStreamItemJsonKeys, v))
        return false;
    // The caller must provide room for two values: "category_id" goes first, "category_ids"
    // second.
    if (category) {
        category[0] = v[siCategoryId];
        category[1] = v[siCategoryIds];
    }
    // Looks for a programme key before decoding any text, so a channel without one skips that
    // work. A key that is present but blank still ends as no programme.
    bool programme = false;
    for (int key = siProgrammes; key < siProgrammesEnd; ++key)
        programme = programme || v[key].kind != JsonLineValue::Kind::Missing;
    const std::optional<QString> currentProgram =
        programme ? streamItemCurrentProgram(JsonLineRecordSource(v)) : std::nullopt;
    // Same names and order as appendJsonText, so both give the same line form; change them
    // together. The programme is written as "current_program" whichever key it came from, and that
    // is the key tried first on reading.
    JsonLineWriter(out, object.size() + 192)
        .wholeNumberOr("stream_id", v[siStreamId], 0)
        .textOrEmpty("name", v[siName])
        .text("stream_icon", v[siStreamIcon])
        .text("epg_channel_id", v[siEpgChannelId])
        .text("category_id", v[siCategoryId])
        .wholeNumber("container_extension", v[siContainerExtension])
        .field("current_program", currentProgram)
        .wholeNumber("added", v[siAdded])
        .wholeNumber("custom_sid", v[siCustomSid])
        .wholeNumber("tv_archive", v[siTvArchive])
        .wholeNumber("tv_archive_duration", v[siTvArchiveDuration])
        .text("direct_url", v[siDirectUrl])
        .close();
    return true;
}

// Unset fields become null, so all twelve keys are present in the object.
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
    QByteArray out;
    // Room for a typical record up front saves regrowing the buffer; longer records still fit, as
    // the array grows.
    out.reserve(384);
    appendJsonText(out);
    return out;
}

// Adds to the end of out without clearing it, so several records can share one buffer.
void StreamItem::appendJsonText(QByteArray &out) const
{
    JsonObjectWriter(out)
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
        .close();
}

// Both values are taken over even when unset in other, so this can also remove catch-up from the
// copy, and hasCatchup then follows other. This channel itself is not changed.
StreamItem StreamItem::withCatchupOf(const StreamItem &other) const
{
    StreamItem copy = *this;
    copy.tvArchive = other.tvArchive;
    copy.tvArchiveDuration = other.tvArchiveDuration;
    return copy;
}

// The definitions behind the extern template lines in the header; a type added there needs its
// counterpart here, or linking fails.
template class fw::detail::ValueNode<fw::AsyncValue<QList<StreamItem>>>;
template class fw::detail::AsyncNodeBase<QList<StreamItem>>;
template class fw::detail::FutureNode<QList<StreamItem>, void>;
template class fw::detail::SingleProvider<fw::detail::FutureNode<QList<StreamItem>, void>>;

}  // namespace tavoro
