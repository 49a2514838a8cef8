#include "utf8_data.h"

#include <QJsonParseError>
#include <QStringDecoder>

#include <cstring>
#include <string_view>

namespace tavoro::fw {

namespace {

constexpr std::string_view utf8DataBom{"\xEF\xBB\xBF"};

bool utf8DataStartsWithBom(QByteArrayView bytes)
{
    return bytes.size() >= 3 && std::memcmp(bytes.data(), utf8DataBom.data(), 3) == 0;
}

QStringDecoder utf8DataDecoder()
{
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
}

} // namespace

QString decodeUtf8Data(QByteArrayView bytes)
{
    // fromUtf8 is the fast path and differs only in dropping a leading U+FEFF
    if (!utf8DataStartsWithBom(bytes))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder = utf8DataDecoder();
    return decoder.decode(bytes);
}

std::optional<QString> decodeStrictUtf8Data(QByteArrayView bytes)
{
    QStringDecoder decoder = utf8DataDecoder();
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QJsonDocument parseJsonData(const QByteArray &json, QJsonParseError *error)
{
    const qsizetype skip = utf8DataStartsWithBom(json) ? 3 : 0;
    const std::string_view text(json.constData(), std::size_t(json.size()));
    std::size_t at = text.find(utf8DataBom, std::size_t(skip));
    if (at == std::string_view::npos)
        return QJsonDocument::fromJson(json, error);
    // An escaped U+FEFF is decoded one character at a time and kept; outside a text it is
    // as invalid as the raw bytes were.
    QByteArray escaped;
    escaped.reserve(json.size() + 8);
    std::size_t from = 0;
    while (at != std::string_view::npos) {
        std::size_t backslashes = 0;
        while (backslashes < at && text[at - 1 - backslashes] == '\\')
            ++backslashes;
        escaped.append(text.data() + from, qsizetype(at - from));
        // after an open escape the bytes stay as they are, and as invalid
        escaped.append(backslashes % 2 == 0 ? "\\ufeff" : "\xEF\xBB\xBF");
        from = at + utf8DataBom.size();
        at = text.find(utf8DataBom, from);
    }
    escaped.append(text.data() + from, qsizetype(text.size() - from));
    return QJsonDocument::fromJson(escaped, error);
}

} // namespace tavoro::fw
