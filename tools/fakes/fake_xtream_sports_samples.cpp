// The sports channels of the fake panel's samples, named as panels name them.
#include "fake_xtream_panel.h"

#include <QJsonObject>

namespace tavoro::fakes {

// Supplies a second, independent set of live data: five sports categories and a channel list
// generated from a compact table. Each table row names its category by id, so the ids 501 to 505
// must agree between the two methods. Neither method takes a family, so there is one shape for
// both.
QJsonArray FakeXtreamPanel::sampleSportsLiveCategories()
{
    return QJsonArray{QJsonObject{{"category_id", "501"}, {"category_name", "FR| SPORTS"}, {"parent_id", 0}},
                      QJsonObject{{"category_id", "502"}, {"category_name", "UK| SPORTS"}, {"parent_id", 0}},
                      QJsonObject{{"category_id", "503"}, {"category_name", "DE| SPORT"}, {"parent_id", 0}},
                      QJsonObject{{"category_id", "504"}, {"category_name", "ES| DEPORTES"}, {"parent_id", 0}},
                      QJsonObject{{"category_id", "505"}, {"category_name", "PPV | EVENTS"}, {"parent_id", 0}}};
}

QJsonArray FakeXtreamPanel::sampleSportsLiveStreams()
{
    struct Channel {
        const char *name;
        const char *category;
        // Used as a flag: non-zero gives an archive of 7, zero gives a duration of 0.
        int archive;
    };
    // Position decides identity, since number and id come from the row's place. A row inserted in
    // the middle renumbers every channel after it; append new ones at the end.
    static const Channel channels[] = {
        {"FR: beIN SPORTS 1 HD", "501", 1}, {"FR: beIN SPORTS 1 FHD", "501", 0}, {"FR: beIN SPORTS 2 HD", "501", 1},
        {"FR: beIN SPORTS 3 HD", "501", 0}, {"FR: beIN SPORTS MAX 4", "501", 0}, {"FR: CANAL+ HD", "501", 1},
        {"FR: CANAL+ SPORT HD", "501", 0},  {"FR: DAZN 1 HD", "501", 1},         {"FR: DAZN 2 HD", "501", 0},
        {"FR: RMC SPORT 1 HD", "501", 0},   {"FR: Ligue 1+ 1", "501", 0},        {"UK: Sky Sports 1 HD", "502", 1},
        {"UK: Sky Sports 2", "502", 0},     {"UK: TNT Sports 1 HD", "502", 1},   {"UK: TNT Sports 2 HD", "502", 0},
        {"UK: Premier Sports 1", "502", 0}, {"UK: Premier League 1 FHD", "502", 0}, {"DE: Sky Sport 1 HD", "503", 1},
        {"DE: DAZN 1 HD", "503", 0},        {"DE: DAZN 2 HD", "503", 0},         {"ES: DAZN 1", "504", 0},
        {"ES: Movistar Plus+", "504", 1},   {"PPV 1: Lyon v Nice 20:45", "505", 0}, {"PPV 2: Arsenal v Chelsea 21:00", "505", 0},
        {"UK: Sky Sports F1 HD", "502", 1},
    };
    QJsonArray out;
    int num = 1;
    for (const Channel &c : channels) {
        // Taken before num is incremented below, so id and num belong to the same row: the first
        // channel is num 1 with id 5001, the 25th is num 25 with id 5025. Logo and guide ids are
        // derived from it too.
        const int id = 5000 + num;
        out.append(QJsonObject{{"num", num++},
                               {"name", QString::fromUtf8(c.name)},
                               {"stream_type", "live"},
                               {"stream_id", id},
                               {"stream_icon", QStringLiteral("http://127.0.0.1:9/logos/sports/%1.png").arg(id)},
                               {"epg_channel_id", QStringLiteral("sports%1.example").arg(id)},
                               {"category_id", QLatin1String(c.category)},
                               {"tv_archive", c.archive},
                               {"tv_archive_duration", c.archive ? 7 : 0}});
    }
    return out;
}

} // namespace tavoro::fakes
