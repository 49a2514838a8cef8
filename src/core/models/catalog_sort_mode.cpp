/*
 * Turns sort modes into their stored names and back by scanning one shared table, so a name
 * written by one direction is read back by the other to the same mode.
 */
#include "catalog_sort_mode.h"

#include <array>
#include <utility>

namespace tavoro {

namespace {

constexpr std::array<std::pair<CatalogSortMode, const char *>, 5> kCatalogSortModeNames{{
    {CatalogSortMode::provider, "provider"},
    {CatalogSortMode::newest, "newest"},
    {CatalogSortMode::oldest, "oldest"},
    {CatalogSortMode::rating, "rating"},
    {CatalogSortMode::title, "title"},
}};

} // namespace

QString catalogSortModeName(CatalogSortMode mode)
{
    for (const auto &[value, name] : kCatalogSortModeNames)
        if (value == mode)
            return QString::fromLatin1(name);
    // Reached only by a value outside the table, such as an integer cast to the enum.
    return QStringLiteral("provider");
}

CatalogSortMode catalogSortModeFromName(const std::optional<QString> &name)
{
    if (name)
        for (const auto &[value, text] : kCatalogSortModeNames)
            if (*name == QLatin1String(text))
                return value;
    return CatalogSortMode::provider;
}

} // namespace tavoro
