// The fake panel's sample catalogue in the shapes of both panel families.
#include "fake_xtream_panel.h"

namespace tavoro::fakes {

// Builds fixed JSON lists of categories, live channels, films and series, with no input beyond the
// kind or the family. The lists lean on each other: a stream's category_id names an entry in the
// category list of its kind, so an id changed in one place must be changed in the other. The xui
// family and the other family describe the same titles with the same ids but with different fields
// and JSON types. Those differences are data: tidying a number into a string, or a null into an
// empty string, removes a case that a reader of the replies has to cope with.
QJsonArray FakeXtreamPanel::sampleCategories(const QString &kind)
{
    // The match is exact and case-sensitive. A kind that is neither live nor vod falls through to
    // the series list, so there is no empty or error result. Ids do not overlap between kinds: 1
    // and 2, 10 and 11, 20 and 21.
    if (kind == QLatin1String("live"))
        return QJsonArray{QJsonObject{{"category_id", "1"}, {"category_name", "FR | Généralistes"}, {"parent_id", 0}},
                          QJsonObject{{"category_id", "2"}, {"category_name", "UK | News"}, {"parent_id", 0}}};
    if (kind == QLatin1String("vod"))
        return QJsonArray{QJsonObject{{"category_id", "10"}, {"category_name", "Films | Action"}, {"parent_id", 0}},
                          QJsonObject{{"category_id", "11"}, {"category_name", "Films | Thriller"}, {"parent_id", 0}}};
    return QJsonArray{QJsonObject{{"category_id", "20"}, {"category_name", "Séries | Drame"}, {"parent_id", 0}},
                      QJsonObject{{"category_id", "21"}, {"category_name", "Séries | Polar"}, {"parent_id", 0}}};
}

QJsonArray FakeXtreamPanel::sampleLiveStreams(Family family)
{
    // In this shape added and stream_id are numbers in both rows, while category_id stays a string
    // beside a numeric category_ids array.
    if (family == Family::xui)
        return QJsonArray{
            // category_ids can hold more than the single category_id: channel 101 has "1" but
            // lists 1 and 2, so a filter on the array finds it in both categories and a filter on
            // category_id only in the first.
            QJsonObject{{"num", 1}, {"name", "FR: France 2 HD"}, {"stream_type", "live"}, {"stream_id", 101},
                        {"stream_icon", "http://127.0.0.1:9/logos/france2.png"}, {"epg_channel_id", "france2.fr"},
                        {"added", 1688000000}, {"custom_sid", QJsonValue::Null}, {"tv_archive", 1},
                        {"direct_source", ""}, {"tv_archive_duration", 7}, {"category_id", "1"},
                        {"category_ids", QJsonArray{1, 2}}, {"thumbnail", ""}},
            QJsonObject{{"num", 2}, {"name", "UK: BBC News"}, {"stream_type", "live"}, {"stream_id", 102},
                        {"stream_icon", ""}, {"epg_channel_id", QJsonValue::Null}, {"added", 1688000100},
                        {"custom_sid", QJsonValue::Null}, {"tv_archive", 0}, {"direct_source", ""},
                        {"tv_archive_duration", 0}, {"category_id", "2"}, {"category_ids", QJsonArray{2}},
                        {"thumbnail", ""}},
        };
    // Types vary even between the two rows here: stream_id is 101, then "102"; is_adult is "0",
    // then 0; tv_archive_duration is "7", then 0; custom_sid is an empty string, then null. The
    // second row has no category_ids, which leaves category_id as its only link to a category.
    return QJsonArray{
        QJsonObject{{"num", 1}, {"name", "FR: France 2 HD"}, {"stream_type", "live"}, {"stream_id", 101},
                    {"stream_icon", "http://127.0.0.1:9/logos/france2.png"}, {"epg_channel_id", "france2.fr"},
                    {"added", "1688000000"}, {"is_adult", "0"}, {"category_id", "1"}, {"category_ids", QJsonArray{1}},
                    {"custom_sid", ""}, {"tv_archive", 1}, {"direct_source", ""}, {"tv_archive_duration", "7"}},
        QJsonObject{{"num", 2}, {"name", "UK: BBC News"}, {"stream_type", "live"}, {"stream_id", "102"},
                    {"stream_icon", ""}, {"epg_channel_id", QJsonValue::Null}, {"added", "1688000100"},
                    {"is_adult", 0}, {"category_id", "2"}, {"custom_sid", QJsonValue::Null}, {"tv_archive", 0},
                    {"direct_source", ""}, {"tv_archive_duration", 0}},
    };
}

QJsonArray FakeXtreamPanel::sampleVodStreams(Family family)
{
    // The first film fills most fields, while the second has null for plot, cast, genre, run time
    // and even container_extension, so a reader cannot count on a file extension being given.
    if (family == Family::xui)
        return QJsonArray{
            // rating_5based is half of rating: 7.9 / 2 = 3.95. The second film pairs an empty
            // rating string with a 0 instead.
            QJsonObject{{"num", 1}, {"name", "Heat (1995)"}, {"title", "Heat"}, {"year", "1995"},
                        {"stream_type", "movie"}, {"stream_id", 201}, {"stream_icon", "http://images.example/heat.jpg"},
                        {"rating", "7.9"}, {"rating_5based", 3.95}, {"added", 1690000000},
                        {"plot", "A group of professional bank robbers."}, {"cast", "Al Pacino, Robert De Niro"},
                        {"director", "Michael Mann"}, {"genre", "Crime / Drama"}, {"release_date", "1995-12-15"},
                        {"youtube_trailer", ""}, {"episode_run_time", "170"}, {"category_id", "10"},
                        {"category_ids", QJsonArray{10}}, {"container_extension", "mkv"},
                        {"custom_sid", QJsonValue::Null}, {"direct_source", ""}, {"thumbnail", ""}},
            QJsonObject{{"num", 2}, {"name", "Ronin"}, {"title", "Ronin"}, {"year", "1998"}, {"stream_type", "movie"},
                        {"stream_id", 202}, {"stream_icon", ""}, {"rating", ""}, {"rating_5based", 0},
                        {"added", 1690000100}, {"plot", QJsonValue::Null}, {"cast", QJsonValue::Null},
                        {"director", QJsonValue::Null}, {"genre", QJsonValue::Null},
                        {"release_date", QJsonValue::Null}, {"youtube_trailer", QJsonValue::Null},
                        {"episode_run_time", QJsonValue::Null}, {"category_id", "10"},
                        {"category_ids", QJsonArray{10, 11}}, {"container_extension", QJsonValue::Null},
                        {"custom_sid", QJsonValue::Null}, {"direct_source", ""},
                        {"thumbnail", "http://images.example/ronin-thumb.jpg"}},
        };
    // The plot, cast, year and category_ids fields are absent in this family, so category 11 has
    // no film here. Types swap between the rows: rating is "7.9", then 6.8, and rating_5based is
    // 3.95, then "3.4".
    return QJsonArray{
        QJsonObject{{"num", 1}, {"name", "Heat (1995)"}, {"stream_type", "movie"}, {"stream_id", 201},
                    {"stream_icon", "http://images.example/heat.jpg"}, {"rating", "7.9"}, {"rating_5based", 3.95},
                    {"added", "1690000000"}, {"is_adult", "0"}, {"category_id", "10"},
                    {"container_extension", "mkv"}, {"custom_sid", ""}, {"direct_source", ""}},
        QJsonObject{{"num", 2}, {"name", "Ronin"}, {"stream_type", "movie"}, {"stream_id", "202"},
                    {"stream_icon", ""}, {"rating", 6.8}, {"rating_5based", "3.4"}, {"added", "1690000100"},
                    {"category_id", "10"}, {"container_extension", "mp4"}, {"custom_sid", QJsonValue::Null},
                    {"direct_source", ""}},
    };
}

QJsonArray FakeXtreamPanel::sampleSeries(Family family)
{
    // The release day appears under both release_date and releaseDate, and the two must stay
    // equal. The other family has only the second spelling.
    if (family == Family::xui)
        return QJsonArray{QJsonObject{
            {"num", 1}, {"name", "The Bureau"}, {"title", "The Bureau"}, {"year", "2015"}, {"stream_type", "series"},
            {"series_id", 301}, {"cover", "http://images.example/bureau.jpg"}, {"plot", "Spies in Paris."},
            {"cast", "Mathieu Kassovitz"}, {"director", "Éric Rochant"}, {"genre", "Drama"},
            {"release_date", "2015-04-27"}, {"releaseDate", "2015-04-27"}, {"last_modified", 1690000200},
            {"rating", "8"}, {"rating_5based", 4}, {"backdrop_path", QJsonArray{"http://images.example/b1.jpg"}},
            {"youtube_trailer", ""}, {"episode_run_time", "52"}, {"category_id", "20"},
            {"category_ids", QJsonArray{20, 21}}}};
    // last_modified is a string here and a number above. Without category_ids the series belongs
    // to category 20 alone, not to 21 as well.
    return QJsonArray{QJsonObject{{"num", 1}, {"name", "The Bureau"}, {"series_id", 301},
                                  {"cover", "http://images.example/bureau.jpg"}, {"plot", "Spies in Paris."},
                                  {"cast", "Mathieu Kassovitz"}, {"director", "Éric Rochant"}, {"genre", "Drama"},
                                  {"releaseDate", "2015-04-27"}, {"last_modified", "1690000200"}, {"rating", "8"},
                                  {"rating_5based", 4}, {"backdrop_path", QJsonArray{"http://images.example/b1.jpg"}},
                                  {"youtube_trailer", ""}, {"episode_run_time", "52"}, {"category_id", "20"}}};
}

} // namespace tavoro::fakes
