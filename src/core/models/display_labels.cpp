/*
 * Produces the short texts and image addresses shown on cards and in the guide: clock times,
 * years, durations, ratings, flags and resized artwork. Date and time labels go from a skeleton to
 * a locale pattern and then to an ICU formatter; patterns are cached for the whole process,
 * formatters per thread. Card subtitles combine a year and a rating picked from provider data and
 * optional metadata. Input that cannot be used mostly gives an absent or empty label, not an
 * error. Artwork addresses are rewritten only when their host is the TMDB image host.
 */
#include "display_labels.h"

#include "epg_text.h"
#include "es_regex.h"
#include "text_utils.h"
#include "tmdb_image_host.h"

#include <QHash>
#include <QMutex>
#include <QPromise>
#include <QUrl>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace tavoro {

namespace {

// QLocale::name gives language and territory, such as "de_DE", a form icu::Locale reads directly.
icu::Locale labelIcuLocale(const QLocale &locale)
{
    return icu::Locale(locale.name().toUtf8().constData());
}

// Building a formatter loads the locale's symbols (and a pattern generator its whole skeleton
// table): ms each, which a screen of guide tiles paid per label. Kept per thread, as ICU
// formatters are not safe to share.
icu::SimpleDateFormat *labelCachedFormat(const QLocale &locale, const icu::UnicodeString &pattern)
{
    // The table owns its formatters and drops none while the thread runs, so the returned pointer
    // stays valid there but must not be handed to another thread.
    thread_local QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> formats;
    // Both string types hold 16-bit units, so the buffer can be copied through a cast. The length
    // is passed because the buffer need not end in a zero.
    const QString key = locale.name() + u'|'
        + QString(reinterpret_cast<const QChar *>(pattern.getBuffer()), pattern.length());
    if (const auto it = formats.constFind(key); it != formats.cend())
        return it->get();
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_shared<icu::SimpleDateFormat>(pattern, labelIcuLocale(locale), status);
    // A failure is not cached, so the next call for this pattern tries again.
    if (U_FAILURE(status))
        return nullptr;
    formats.insert(key, format);
    return format.get();
}

QString labelFormatIcu(const QLocale &locale, const icu::UnicodeString &pattern, const QDateTime &time)
{
    icu::SimpleDateFormat *format = labelCachedFormat(locale, pattern);
    if (!format)
        return {};
    // The formatter outlives this call, so the zone is set each time instead of staying the one it
    // was built with. adoptTimeZone takes ownership of the new object.
    format->adoptTimeZone(icu::TimeZone::createDefault());
    icu::UnicodeString out;
    format->format(static_cast<UDate>(time.toMSecsSinceEpoch()), out);
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

// A skeleton's pattern in a locale: building the pattern generator loads the locale's whole
// skeleton table (ms). Patterns are plain strings, so one table serves every thread, and one
// thread's warm-up serves the others.
std::optional<icu::UnicodeString> labelSkeletonPattern(const QLocale &locale, const char *skeleton)
{
    static QMutex mutex;
    static QHash<QString, icu::UnicodeString> patterns;
    const QString key = locale.name() + u'|' + QLatin1String(skeleton);
    {
        const QMutexLocker lock(&mutex);
        if (const auto it = patterns.constFind(key); it != patterns.cend())
            return *it;
    }
    // The lock is not held during the slow build, so other threads can still read the table. Two
    // threads may build the same pattern at once; the later insert then just replaces it with an
    // equal one.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(labelIcuLocale(locale), status));
    if (U_FAILURE(status))
        return std::nullopt;
    // A skeleton names only the fields wanted; the locale decides order, padding and punctuation.
    // "Hm" gives "HH:mm" in German, for example.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status))
        return std::nullopt;
    const QMutexLocker lock(&mutex);
    patterns.insert(key, pattern);
    return pattern;
}

QString labelFormatSkeleton(const QLocale &locale, const char *skeleton, const QDateTime &time)
{
    const std::optional<icu::UnicodeString> pattern = labelSkeletonPattern(locale, skeleton);
    return pattern ? labelFormatIcu(locale, *pattern, time) : QString();
}

bool labelParseInt(QStringView s, qint64 *out)
{
    return textutil::parseDecimalInt(s, out);
}

QString labelPad2(qint64 n)
{
    // Pads but does not cut: 7 gives "07" and 120 stays "120".
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

std::optional<QString> cardRatingLabel(std::optional<double> rating)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative ratings;
    // a plain "<= 0" would let NaN through.
    if (!rating || !(*rating > 0))
        return std::nullopt;
    // A rating above the scale is shown as its top, so 12.5 gives "10.0 / 10".
    const double clamped = std::clamp(*rating, 0.0, 10.0);
    return QString::number(clamped, 'f', 1) + QStringLiteral(" / 10");
}

int effectivePort(const QUrl &url)
{
    // The argument is used only when the URL names no port: 80 for http, 443 for any other scheme.
    return url.port(url.scheme().compare(u"http", Qt::CaseInsensitive) == 0 ? 80 : 443);
}

// The host (and port) as a URL parser reads them, so "https://evil.example/image.tmdb.org/x.jpg"
// is not TMDB, and on a loopback stack another server's port is not either.
bool containsTmdbHost(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().compare(tmdbImageHostName(), Qt::CaseInsensitive) != 0)
        return false;
    const QUrl base(tmdbImageBaseUrl());
    // Ports are compared only when the configured base address has a host; otherwise the matching
    // host name is enough.
    return !base.isValid() || base.host().isEmpty() || effectivePort(parsed) == effectivePort(base);
}

QString resizeTmdbAddress(const QString &url, const char *size)
{
    static const EsRegex sizeSegment(uR"(/t/p/[^/]+)");
    if (url.isEmpty() || !containsTmdbHost(url))
        return url;
    const auto m = sizeSegment.match(url);
    if (!m)
        return url;
    // Only the segment after "/t/p/" changes: "/t/p/w342/x.jpg" with size "w780" becomes
    // "/t/p/w780/x.jpg". Host, file name and anything behind them are kept.
    return url.left(m->start()) + QStringLiteral("/t/p/") + QLatin1String(size) + url.mid(m->end());
}

const QHash<QString, QString> &flagCountryByLanguage()
{
    // Filled once on first use and only read afterwards. Each language gets a single country to
    // stand for it, so "en" shows US, and "ca", "eu" and "gl" share ES.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const char *rows[][2] = {
            {"fr", "FR"}, {"de", "DE"}, {"en", "US"}, {"es", "ES"}, {"it", "IT"}, {"pt", "PT"}, {"nl", "NL"},
            {"pl", "PL"}, {"ru", "RU"}, {"ja", "JP"}, {"ko", "KR"}, {"zh", "CN"}, {"ar", "SA"}, {"tr", "TR"},
            {"hi", "IN"}, {"sv", "SE"}, {"da", "DK"}, {"no", "NO"}, {"fi", "FI"}, {"cs", "CZ"}, {"hu", "HU"},
            {"ro", "RO"}, {"bg", "BG"}, {"el", "GR"}, {"he", "IL"}, {"uk", "UA"}, {"vi", "VN"}, {"th", "TH"},
            {"id", "ID"}, {"ms", "MY"}, {"fa", "IR"}, {"sk", "SK"}, {"sl", "SI"}, {"hr", "HR"}, {"sr", "RS"},
            {"bs", "BA"}, {"mk", "MK"}, {"sq", "AL"}, {"lt", "LT"}, {"lv", "LV"}, {"et", "EE"}, {"is", "IS"},
            {"ga", "IE"}, {"cy", "GB"}, {"eu", "ES"}, {"ca", "ES"}, {"gl", "ES"}};
        for (const auto &row : rows)
            t.insert(QLatin1String(row[0]), QLatin1String(row[1]));
        return t;
    }();
    return table;
}

}  // namespace

DisplayContext DisplayContext::system()
{
    const QLocale locale = QLocale::system();
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    // Qt writes the am/pm marker in a time format as "AP", "ap" or a variant of these, so an "a"
    // in either case is taken as a twelve-hour clock.
    return DisplayContext{locale, !format.contains(u'a', Qt::CaseInsensitive)};
}

std::optional<QString> durationHoursMinutesLabel(QStringView duration)
{
    const QStringView t = textutil::trimmed(duration);
    if (t.isEmpty())
        return std::nullopt;
    qint64 hours = 0;
    qint64 minutes = 0;
    if (t.contains(u':')) {
        // Only the first two parts count, so "01:45:30" gives "01h45" and the seconds are ignored.
        // The colon seen above guarantees that both parts exist.
        const auto parts = t.split(u':');
        if (!labelParseInt(parts[0], &hours) || !labelParseInt(parts[1], &minutes))
            return std::nullopt;
    } else {
        qint64 total = 0;
        if (!labelParseInt(t, &total))
            return std::nullopt;
        // A bare number is a count of minutes: 105 gives 1 hour and 45 minutes, shown as "01h45".
        hours = total / 60;
        minutes = total % 60;
    }
    // A zero length gives no label instead of "00h00".
    if (hours < 0 || minutes < 0 || (hours == 0 && minutes == 0))
        return std::nullopt;
    return labelPad2(hours) + u'h' + labelPad2(minutes);
}

std::optional<QString> limitGenreList(const std::optional<QString> &genres, int max)
{
    if (!genres)
        return std::nullopt;
    const QStringView t = textutil::trimmed(*genres);
    if (t.isEmpty())
        return std::nullopt;
    QStringList pieces;
    for (const QStringView piece : t.split(u',')) {
        const QStringView p = textutil::trimmed(piece);
        if (!p.isEmpty())
            pieces.append(p.toString());
    }
    if (pieces.isEmpty())
        return std::nullopt;
    // Empty pieces are already gone and do not use up the limit: "Drama, ,Comedy,Crime" with max 2
    // gives "Drama, Comedy". A max of zero or less gives a present but empty string, not an absent
    // one.
    return pieces.mid(0, std::max(0, max)).join(QStringLiteral(", "));
}

std::optional<QString> releaseDateLabel(const DisplayContext &context, const QList<std::optional<QString>> &candidates,
                                        const std::optional<QString> &fallbackYear)
{
    // Anchored at the start only, so a time after the date, as in "2021-05-04 00:00:00", does no
    // harm.
    static const EsRegex fullDate(uR"(^(\d{4})-(\d{2})-(\d{2}))");
    for (const auto &candidate : candidates) {
        if (!candidate)
            continue;
        const auto m = fullDate.match(textutil::trimmed(*candidate));
        if (!m)
            continue;
        const int year = m->view(1).toInt();
        const int month = m->view(2).toInt();
        const int day = m->view(3).toInt();
        // A date that does not exist, such as "0000-00-00" or 30 February, is passed over and the
        // next candidate gets its turn.
        if (year < 1800 || month < 1 || month > 12 || day < 1 || day > 31 || !QDate::isValid(year, month, day))
            continue;
        // Only the year is shown. Noon is far from both ends of the day, so a small zone
        // difference cannot move 1 January into the previous year.
        return labelFormatSkeleton(context.locale, "y", QDateTime(QDate(year, month, day), QTime(12, 0)));
    }
    if (!fallbackYear)
        return std::nullopt;
    // The fallback is not checked as a year; any text left after trimming is returned.
    const QString fallback = textutil::trimmedString(*fallbackYear);
    if (fallback.isEmpty())
        return std::nullopt;
    return fallback;
}

bool usesTwelveHourClock(const DisplayContext &context)
{
    return !context.alwaysUse24HourFormat;
}

QString skeletonLabel(const QLocale &locale, const char *skeleton, const QDateTime &time)
{
    return labelFormatSkeleton(locale, skeleton, time);
}

// Can run on a background thread before the first label is needed, because the pattern table it
// fills is shared. It covers the system locale only, so the first label in another locale still
// pays for its own pattern.
void warmUpLabelFormats(std::initializer_list<const char *> skeletons)
{
    const DisplayContext context = DisplayContext::system();
    const UDate now = static_cast<UDate>(QDateTime::currentMSecsSinceEpoch());
    // the formatters themselves stay on this thread only while they are used: building them
    // fills ICU's own shared caches (the locale's symbols, its numbers, the zone)
    const auto formatOnce = [&](const icu::UnicodeString &pattern) {
        UErrorCode status = U_ZERO_ERROR;
        icu::SimpleDateFormat format(pattern, labelIcuLocale(context.locale), status);
        if (U_FAILURE(status))
            return;
        // Set as in labelFormatIcu, so that the trial run also goes through the zone's data.
        format.adoptTimeZone(icu::TimeZone::createDefault());
        icu::UnicodeString out;
        format.format(now, out);
    };
    // the clock's two forms, then the caller's
    formatOnce(icu::UnicodeString("h:mm a"));
    if (const auto pattern = labelSkeletonPattern(context.locale, "Hm"))
        formatOnce(*pattern);
    for (const char *skeleton : skeletons)
        if (const auto pattern = labelSkeletonPattern(context.locale, skeleton))
            formatOnce(*pattern);
}

QString clockLabel(const DisplayContext &context, const QDateTime &time)
{
    // The twelve-hour form is one fixed pattern, with only the am/pm text taken from the locale:
    // 15:05 reads "3:05 PM" in English. The 24-hour form follows the locale's own pattern.
    if (usesTwelveHourClock(context))
        return labelFormatIcu(context.locale, icu::UnicodeString("h:mm a"), time);
    return labelFormatSkeleton(context.locale, "Hm", time);
}

QString epgClockLabel(const DisplayContext &context, const std::optional<QString> &guideTime)
{
    if (!guideTime)
        return {};
    const QString t = textutil::trimmedString(*guideTime);
    if (t.isEmpty())
        return {};
    QDateTime time;
    if (const auto parsed = parseEpgTimestamp(t)) {
        // A full timestamp is an instant, so it is moved to local time before its hour is shown.
        time = parsed->toLocalTime();
    } else {
        // Otherwise the first clock-like digits in the text are used and read as local time, with
        // no zone conversion.
        static const EsRegex clockDigits(uR"((\d{1,2}):(\d{2}))");
        const auto m = clockDigits.match(t);
        if (!m)
            return {};
        // out-of-range digits roll over, as a calendar date-time built from them would
        time = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime)
                   .addSecs(m->view(1).toInt() * 3600 + m->view(2).toInt() * 60);
    }
    if (usesTwelveHourClock(context))
        return clockLabel(context, time);
    // The guide's 24-hour form is fixed as two digits, a colon and two digits, whereas clockLabel
    // lets the locale choose.
    return labelPad2(time.time().hour()) + u':' + labelPad2(time.time().minute());
}

QString mediaCardTitle(const QString &name, const CardMetadata *metadata)
{
    if (metadata) {
        const QString title = textutil::trimmedString(metadata->title);
        // The metadata title is returned trimmed; the provider's name below is the fallback and is
        // returned unchanged.
        if (!title.isEmpty())
            return title;
    }
    return name;
}

std::optional<QString> mediaCardYear(const QList<std::optional<QString>> &candidates)
{
    // The year may stand anywhere in the text, so "2019-03-01" gives "2019". The whole match is
    // taken, since the group holds only "19" or "20".
    static const EsRegex anyYear(uR"((19|20)\d{2})");
    for (const auto &candidate : candidates) {
        if (!candidate)
            continue;
        if (const auto m = anyYear.match(*candidate))
            return m->captured(0);
    }
    return std::nullopt;
}

std::optional<QString> mediaCardSubtitle(std::optional<double> rating, const std::optional<QString> &year)
{
    // With both parts the result reads "2019 - 7.5 / 10"; with one it is that part alone, and with
    // neither it is absent.
    const auto label = cardRatingLabel(rating);
    if (!year)
        return label;
    if (!label)
        return year;
    return *year + QStringLiteral(" - ") + *label;
}

std::optional<QString> movieCardSubtitle(const Movie &movie, const CardMetadata *metadata)
{
    // The order sets the priority: the provider's own fields come before the metadata for the
    // year, but the metadata comes first for the rating.
    const auto year = mediaCardYear({movie.year, movie.releaseDate, metadata ? metadata->year : std::nullopt,
                                     metadata ? metadata->releaseDate : std::nullopt});
    // A metadata rating that is present wins even when it is 0, and the card then shows no rating
    // at all.
    const std::optional<double> rating = metadata && metadata->rating ? metadata->rating : movie.rating;
    return mediaCardSubtitle(rating, year);
}

std::optional<QString> seriesCardSubtitle(const Series &series, const CardMetadata *metadata)
{
    const auto year = mediaCardYear({series.year, series.releaseDate, metadata ? metadata->year : std::nullopt,
                                     metadata ? metadata->releaseDate : std::nullopt});
    std::optional<double> rating = metadata ? metadata->rating : std::nullopt;
    // The provider's series rating is text, read with "." as the decimal mark whatever the locale.
    // Text that is not a number, such as "N/A", leaves the card without a rating.
    if (!rating && series.rating) {
        bool ok = false;
        const double parsed = textutil::trimmed(*series.rating).toDouble(&ok);
        if (ok)
            rating = parsed;
    }
    return mediaCardSubtitle(rating, year);
}

QString flagEmojiForLanguage(QStringView language, const std::optional<QString> &country)
{
    QString code;
    if (country) {
        const QString c = textutil::trimmedString(*country).toUpper();
        // A country counts only when two characters long after trimming; with anything else, such
        // as a full country name, the language decides.
        if (c.size() == 2)
            code = c;
    }
    if (code.isEmpty())
        code = flagCountryByLanguage().value(language.toString().toLower());
    // Catches unknown languages, whose lookup gave an empty code, as well as two-character codes
    // that are not plain letters.
    if (code.size() != 2 || code[0] < u'A' || code[0] > u'Z' || code[1] < u'A' || code[1] > u'Z')
        return QStringLiteral("🌐");
    // Shifts A to Z onto Unicode's regional indicator symbols, which show as a flag in pairs: "A"
    // is 65 and becomes 127462, or U+1F1E6.
    const char32_t symbols[2] = {char32_t(code[0].unicode()) + 127397, char32_t(code[1].unicode()) + 127397};
    return QString::fromUcs4(symbols, 2);
}

std::optional<QString> cleanArtworkUrl(const std::optional<QString> &url)
{
    if (!url)
        return std::nullopt;
    const QString t = textutil::trimmedString(*url);
    // The word "null" in any case is treated as an absent address.
    if (t.isEmpty() || t.compare(u"null", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // artwork is fetched over the network only: file, data and other schemes never reach a loader
    if (!t.startsWith(u"http://", Qt::CaseInsensitive) && !t.startsWith(u"https://", Qt::CaseInsensitive))
        return std::nullopt;
    return t;
}

bool isTmdbArtworkUrl(const std::optional<QString> &url)
{
    const auto clean = cleanArtworkUrl(url);
    return clean && containsTmdbHost(*clean);
}

// Gives the first usable address to arrive, in order of completion and not of the list, or an
// absent value once every lookup has ended without one. The handlers share one State and keep it
// alive until the last of them is gone. They can run on whichever thread completes a lookup, and
// State has no lock, so the lookups must all finish on the same thread.
QFuture<std::optional<QString>> firstNonEmptyArtworkUrl(const QList<QFuture<std::optional<QString>>> &lookups)
{
    struct State {
        QPromise<std::optional<QString>> promise;
        qsizetype pending{0};
        bool finished{false};

        void finish(const std::optional<QString> &value)
        {
            // The promise takes a single result; later addresses and the final count-down to zero
            // end here without effect.
            if (finished)
                return;
            finished = true;
            promise.addResult(value);
            promise.finish();
        }
    };
    auto state = std::make_shared<State>();
    state->promise.start();
    QFuture<std::optional<QString>> result = state->promise.future();
    // With no lookups no handler would ever run, so the future has to be completed here.
    if (lookups.isEmpty()) {
        state->finish(std::nullopt);
        return result;
    }
    // Set to the full count before any handler is attached, because a lookup that is already
    // finished runs its handler at once, inside the loop.
    state->pending = lookups.size();
    for (QFuture<std::optional<QString>> lookup : lookups) {
        lookup
            .then(QtFuture::Launch::Sync,
                  [state](const std::optional<QString> &url) {
                      if (const auto clean = cleanArtworkUrl(url))
                          state->finish(clean);
                      // Counted down after a hit as well; if this was also the last lookup, the
                      // second finish call does nothing.
                      if (--state->pending == 0)
                          state->finish(std::nullopt);
                  })
            .onFailed([state] {
                // A failed lookup counts as one without an address. For each lookup only one of
                // the three handlers runs, so pending drops exactly once.
                if (--state->pending == 0)
                    state->finish(std::nullopt);
            })
            .onCanceled([state] {
                if (--state->pending == 0)
                    state->finish(std::nullopt);
            });
    }
    return result;
}

std::optional<QString> tmdbBackdropHeroUrl(const std::optional<QString> &url)
{
    if (!url)
        return std::nullopt;
    // An address from another host comes back unchanged, so callers need not check the host first.
    return resizeTmdbAddress(*url, "w1280");
}

std::optional<QString> tmdbBackdropTrendingHeroUrl(const std::optional<QString> &url)
{
    if (!url)
        return std::nullopt;
    return resizeTmdbAddress(*url, "w1920");
}

// Trims the address before resizing it, which the two hero variants do not do; an empty address
// stays empty.
QString tmdbImagePaletteUrl(const QString &url)
{
    return resizeTmdbAddress(textutil::trimmedString(url), "w500");
}

QString tmdbEpisodeStillUrl(const QString &url)
{
    return resizeTmdbAddress(textutil::trimmedString(url), "w780");
}

}  // namespace tavoro
