#pragma once

// Whether two comparison keys name the same film, and the years of provider texts.

#include <QString>
#include <QStringView>

#include <optional>

namespace tavoro {

bool titlesRepresentSameFilm(QStringView keyA, QStringView keyB, const std::optional<QString> &yearA,
                             const std::optional<QString> &yearB);
bool titleYearsCompatible(const std::optional<QString> &a, const std::optional<QString> &b);
std::optional<QString> titleYear4(const std::optional<QString> &text);
std::optional<int> year4Value(const std::optional<QString> &text);

}  // namespace tavoro
