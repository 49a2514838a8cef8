/*
 * Each function hands the header's cell list, in its fixed order, to one invalidate call, made on
 * a container or on a cell's ref.
 */
#include "profile_scoped_content.h"

namespace tavoro {

void invalidateProfileScopedContent(fw::ProviderContainer &viewContainer)
{
    invalidateProfileScopedContentIn(viewContainer);
}

void invalidateProfileScopedContentWith(fw::Ref &ref)
{
    forEachProfileScopedCell([&ref](const auto &provider) { ref.invalidate(provider); });
}

void invalidateProfileScopedContentIn(fw::ProviderContainer &container)
{
    forEachProfileScopedCell([&container](const auto &provider) { container.invalidate(provider); });
}

} // namespace tavoro
