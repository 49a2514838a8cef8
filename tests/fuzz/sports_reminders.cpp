// The stored list of pending match reminders: any text gives a list (maybe empty) whose ids all
// name a known sport and a fixture, and which reads back the same once written.

#include "core/sports_data/sports_reminders.h"
#include "fuzz_support.h"

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QList<SportsReminderRequest> list = decodeSportsReminders(fuzz::bytes(data, size));
    for (const SportsReminderRequest &r : list)
        fuzz::check(sportsReminderSport(r.id) && !sportsReminderFixtureId(r.id).isEmpty() && r.at.isValid(), "kept reminders are whole");
    fuzz::check(decodeSportsReminders(encodeSportsReminders(list)) == list, "a written list reads back the same");
    return 0;
}
