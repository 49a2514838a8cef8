/*
 * Converts crash events to and from JSON and runs the filters applied before sending.
 * beforeSendCrashEvent ties the filters together: noise ends the path at once, otherwise a copy is
 * scrubbed, classified, logged, tagged and has its tags scrubbed again. Filters take the event by
 * const reference and return a new value, so the caller's event stays unchanged. The latest route
 * is the one piece of shared state here; a mutex guards it, and a UTF-8 copy is published
 * separately for signal handling.
 */
#include "crash_event.h"

#include "app_log_buffer.h"
#include "crash_route_slot.h"
#include "environmental_failure.h"
#include "framework/scrubber.h"

#include <QDateTime>
#include <QJsonArray>
#include <QMutex>
#include <QRandomGenerator>

namespace tavoro {

namespace {

QMutex g_routeMutex;
QString g_lastRoute;

constexpr int kLogFramesPerException = 8;

// Empty package or file names and an unset line are left out, and framesFromJson turns their
// absence back into the same empty values.
QJsonObject framesJson(const QList<CrashFrame> &frames)
{
    QJsonArray list;
    for (const CrashFrame &f : frames) {
        QJsonObject o{{QStringLiteral("function"), f.function}};
        if (!f.package.isEmpty())
            o.insert(QStringLiteral("package"), f.package);
        if (!f.file.isEmpty())
            o.insert(QStringLiteral("filename"), f.file);
        if (f.line)
            o.insert(QStringLiteral("lineno"), *f.line);
        list.append(o);
    }
    return {{QStringLiteral("frames"), list}};
}

QList<CrashFrame> framesFromJson(const QJsonObject &stack)
{
    QList<CrashFrame> frames;
    for (const QJsonValue &v : stack.value(QStringLiteral("frames")).toArray()) {
        const QJsonObject o = v.toObject();
        CrashFrame f{o.value(QStringLiteral("function")).toString(), o.value(QStringLiteral("package")).toString(),
                     o.value(QStringLiteral("filename")).toString(), std::nullopt};
        if (o.value(QStringLiteral("lineno")).isDouble())
            f.line = o.value(QStringLiteral("lineno")).toInt();
        frames.append(f);
    }
    return frames;
}

QJsonObject stringMapJson(const QHash<QString, QString> &map)
{
    QJsonObject o;
    for (auto it = map.begin(); it != map.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// Entries whose value is not a string are dropped, not converted.
QHash<QString, QString> stringMapFromJson(const QJsonObject &o)
{
    QHash<QString, QString> map;
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.value().isString())
            map.insert(it.key(), it.value().toString());
    return map;
}

} // namespace

// Empty lists, empty texts and unset optionals are omitted instead of being written as blanks. The
// platform and environment are constants that fromJson does not read back, and the error pointer
// is not written.
QJsonObject CrashEvent::toJson() const
{
    QJsonObject o{{QStringLiteral("event_id"), eventId},
                  {QStringLiteral("timestamp"), double(timestampSecs)},
                  {QStringLiteral("platform"), QStringLiteral("native")},
                  {QStringLiteral("environment"), QStringLiteral("production")}};
    if (level)
        o.insert(QStringLiteral("level"), *level);
    if (!message.isEmpty())
        o.insert(QStringLiteral("message"), message);
    if (!transaction.isEmpty())
        o.insert(QStringLiteral("transaction"), transaction);
    if (!exceptions.isEmpty()) {
        QJsonArray values;
        for (const CrashException &e : exceptions)
            values.append(QJsonObject{{QStringLiteral("type"), e.type},
                                      {QStringLiteral("value"), e.value},
                                      {QStringLiteral("stacktrace"), framesJson(e.frames)}});
        o.insert(QStringLiteral("exception"), QJsonObject{{QStringLiteral("values"), values}});
    }
    if (!breadcrumbs.isEmpty()) {
        QJsonArray values;
        for (const CrashBreadcrumb &b : breadcrumbs)
            values.append(QJsonObject{{QStringLiteral("category"), b.category},
                                      {QStringLiteral("message"), b.message},
                                      {QStringLiteral("data"), QJsonObject::fromVariantMap(b.data)}});
        o.insert(QStringLiteral("breadcrumbs"), QJsonObject{{QStringLiteral("values"), values}});
    }
    if (request)
        o.insert(QStringLiteral("request"), QJsonObject{{QStringLiteral("url"), request->url},
                                                        {QStringLiteral("query_string"), request->queryString},
                                                        {QStringLiteral("headers"), stringMapJson(request->headers)}});
    if (!tags.isEmpty())
        o.insert(QStringLiteral("tags"), stringMapJson(tags));
    if (!contexts.isEmpty())
        o.insert(QStringLiteral("contexts"), QJsonObject::fromVariantMap(contexts));
    return o;
}

// Reading does not fail: a missing or wrongly typed field takes its empty default, so an empty
// object gives an event with no ID and timestamp 0. The error pointer stays null in an event read
// back.
CrashEvent CrashEvent::fromJson(const QJsonObject &o)
{
    CrashEvent e;
    e.eventId = o.value(QStringLiteral("event_id")).toString();
    e.timestampSecs = qint64(o.value(QStringLiteral("timestamp")).toDouble());
    // The level stays unset when absent, which classifySeverity and crashEventLogLine both treat
    // like "error".
    if (o.value(QStringLiteral("level")).isString())
        e.level = o.value(QStringLiteral("level")).toString();
    e.message = o.value(QStringLiteral("message")).toString();
    e.transaction = o.value(QStringLiteral("transaction")).toString();
    for (const QJsonValue &v : o.value(QStringLiteral("exception")).toObject().value(QStringLiteral("values")).toArray()) {
        const QJsonObject x = v.toObject();
        e.exceptions.append({x.value(QStringLiteral("type")).toString(), x.value(QStringLiteral("value")).toString(),
                             framesFromJson(x.value(QStringLiteral("stacktrace")).toObject())});
    }
    for (const QJsonValue &v : o.value(QStringLiteral("breadcrumbs")).toObject().value(QStringLiteral("values")).toArray()) {
        const QJsonObject b = v.toObject();
        e.breadcrumbs.append({b.value(QStringLiteral("category")).toString(), b.value(QStringLiteral("message")).toString(),
                              b.value(QStringLiteral("data")).toObject().toVariantMap()});
    }
    if (o.value(QStringLiteral("request")).isObject()) {
        const QJsonObject r = o.value(QStringLiteral("request")).toObject();
        e.request = CrashRequest{r.value(QStringLiteral("url")).toString(), r.value(QStringLiteral("query_string")).toString(),
                                 stringMapFromJson(r.value(QStringLiteral("headers")).toObject())};
    }
    e.tags = stringMapFromJson(o.value(QStringLiteral("tags")).toObject());
    e.contexts = o.value(QStringLiteral("contexts")).toObject().toVariantMap();
    return e;
}

// The noise is recognised in two ways: by the library label in the error details, or by an
// exception's text. For the text, all three fragments must occur in the same exception value;
// fragments spread over two exceptions do not match.
bool isBenignImageCacheNoise(const CrashEvent &event)
{
    const QVariant details = event.contexts.value(QStringLiteral("toolkit_error_details"));
    // The type test comes first, so details of another kind fall through to the exception check.
    if (details.typeId() == QMetaType::QVariantMap
        && details.toMap().value(QStringLiteral("library")).toString() == QLatin1String(kImageCacheLabel))
        return true;
    for (const CrashException &e : event.exceptions) {
        if (e.value.contains(QLatin1String("Cannot delete file")) && e.value.contains(QLatin1String(kImageCacheLabel))
            && e.value.contains(QLatin1String("errno = 32")))
            return true;
    }
    return false;
}

QHash<QString, QString> scrubTextMap(const QHash<QString, QString> &map)
{
    QHash<QString, QString> out;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QString scrubbed = fw::scrubSensitiveText(it.value());
        out.insert(it.key(), scrubbed.isNull() ? it.value() : scrubbed);
    }
    return out;
}

QVariantMap scrubDataMap(const QVariantMap &map)
{
    QVariantMap out;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.value().typeId() == QMetaType::QString)
            out.insert(it.key(), fw::scrubSensitiveText(it.value().toString()));
        else
            out.insert(it.key(), it.value());
    }
    return out;
}

CrashBreadcrumb scrubBreadcrumb(const CrashBreadcrumb &breadcrumb)
{
    CrashBreadcrumb out = breadcrumb;
    out.message = fw::scrubSensitiveText(breadcrumb.message);
    out.data = scrubDataMap(breadcrumb.data);
    return out;
}

// Copying the event also copies its error pointer, which classifySeverity needs afterwards to
// recognise the failure.
CrashEvent scrubEvent(const CrashEvent &event)
{
    CrashEvent out = event;
    for (CrashException &e : out.exceptions)
        e.value = fw::scrubSensitiveText(e.value);
    for (CrashBreadcrumb &b : out.breadcrumbs)
        b = scrubBreadcrumb(b);
    if (out.request) {
        out.request->url = fw::scrubUrlsInText(out.request->url);
        out.request->queryString = fw::scrubSensitiveText(out.request->queryString);
        out.request->headers = scrubTextMap(out.request->headers);
    }
    out.tags = scrubTextMap(out.tags);
    return out;
}

CrashEvent classifySeverity(const CrashEvent &event)
{
    // Only an unset level or "error" can be lowered; "fatal" stays fatal even for an environmental
    // failure.
    if (event.level && *event.level != QLatin1String("error"))
        return event;
    if (!isEnvironmentalFailure(event.error))
        return event;
    CrashEvent out = event;
    out.level = QStringLiteral("warning");
    return out;
}

QString crashEventLogLine(const CrashEvent &event)
{
    QString line = QStringLiteral("[ERROR ") + event.level.value_or(QStringLiteral("error")) + QStringLiteral("]");
    // A null string prints as "null" while an empty one prints as nothing, so an absent type or
    // value can be told from a blank one.
    const auto orNull = [](const QString &s) { return s.isNull() ? QStringLiteral("null") : s; };
    for (const CrashException &e : event.exceptions) {
        line += QLatin1Char(' ') + orNull(e.type) + QStringLiteral(": ") + orNull(e.value);
        int shown = 0;
        // Frames are stored oldest first, so the loop runs backwards: of 10 frames it prints
        // indexes 9 down to 2. The count restarts for each exception.
        for (qsizetype i = e.frames.size() - 1; i >= 0 && shown < kLogFramesPerException; --i, ++shown) {
            const CrashFrame &f = e.frames.at(i);
            line += QStringLiteral("\n    at ") + (f.function.isEmpty() ? QStringLiteral("?") : f.function) + QStringLiteral(" (")
                    + f.package + QLatin1Char('/') + (f.file.isEmpty() ? QStringLiteral("?") : f.file) + QLatin1Char(':')
                    + (f.line ? QString::number(*f.line) : QStringLiteral("?")) + QLatin1Char(')');
        }
    }
    return line;
}

// The route is scrubbed once, before it is stored, so lastRoute and the signal copy hold the same
// text.
void setLastRoute(const QString &route)
{
    const QString scrubbed = fw::scrubSensitiveText(route);
    {
        // The inner block releases the mutex before the route is published, so that call does not
        // run under the lock.
        QMutexLocker lock(&g_routeMutex);
        g_lastRoute = scrubbed;
    }
    detail::publishRouteForSignals(scrubbed.toUtf8());
}

QString lastRoute()
{
    QMutexLocker lock(&g_routeMutex);
    return g_lastRoute;
}

std::optional<CrashEvent> beforeSendCrashEvent(const CrashEvent &event)
{
    return beforeSendCrashEvent(event, lastRoute());
}

std::optional<CrashEvent> beforeSendCrashEvent(const CrashEvent &event, const QString &route)
{
    // Returning here, ahead of the logging step, keeps noise out of the in-app log too.
    if (isBenignImageCacheNoise(event))
        return std::nullopt;
    // Classification must precede the log line, so that a lowered event is logged as "warning",
    // the level it is sent with.
    CrashEvent out = classifySeverity(scrubEvent(event));
    appLogBuffer().add(crashEventLogLine(out));
    // An event's own transaction wins; the route only fills an empty one. The route tag below, in
    // contrast, replaces a tag of that name already present.
    if (out.transaction.isEmpty())
        out.transaction = route;
    out.tags.insert(QStringLiteral("form_factor"), QStringLiteral("desktop"));
    if (!route.isEmpty())
        out.tags.insert(QStringLiteral("route"), route);
    // tags added here pass the scrubber too
    out.tags = scrubTextMap(out.tags);
    // scrubEvent leaves the transaction alone, so it is scrubbed here, whether it came with the
    // event or from the route.
    out.transaction = fw::scrubSensitiveText(out.transaction);
    return out;
}

std::optional<CrashBreadcrumb> beforeBreadcrumb(const std::optional<CrashBreadcrumb> &breadcrumb)
{
    if (!breadcrumb)
        return std::nullopt;
    return scrubBreadcrumb(*breadcrumb);
}

QString newCrashEventId()
{
    QString id;
    auto *rng = QRandomGenerator::global();
    // Four 32-bit values of 8 hex digits each make 32. The zero padding keeps the length fixed:
    // 255 becomes "000000ff".
    for (int i = 0; i < 4; ++i)
        id += QStringLiteral("%1").arg(rng->generate(), 8, 16, QLatin1Char('0'));
    return id;
}

} // namespace tavoro
