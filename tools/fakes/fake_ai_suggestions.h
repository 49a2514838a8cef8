// The fake backend's AI: suggestions for a prompt chosen from the demo panel's own films, shows
// and channels by the prompt's words (genres, moods, years, actors, channel names and themes),
// with the shapes a real model gives: French titles beside the original ones, years as numbers
// and as texts, titles the catalogue holds only under another name (their German title, which
// the fake TMDB knows), franchise instalments written with Roman numerals, channel names
// without the panel's prefixes, and the films of the year for prompts that ask for new ones.
#pragma once

#include <QJsonArray>
#include <QString>

namespace tavoro::fakes {

class FakeAiSuggester {
public:
    // The demo panel's libraries: fakeFilmLibrary(films), fakeShowLibrary(shows) and the demo
    // live channels.
    explicit FakeAiSuggester(int films = 300, int shows = 240);

    // At most `limit` suggestions; locale "fr..." gives French titles where the library has them.
    QJsonArray suggest(const QString &prompt, const QString &locale, int limit) const;

private:
    int m_films;
    int m_shows;
};

} // namespace tavoro::fakes
