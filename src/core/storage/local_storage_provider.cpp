/*
 * Builds the default LocalStorage and holds the one instantiation of its cell's templates;
 * local_storage.h is included because make_shared needs the complete type.
 */
#include "local_storage_provider.h"

#include "local_storage.h"

namespace tavoro {

std::shared_ptr<LocalStorage> makeUnconfiguredLocalStorage()
{
    return std::make_shared<LocalStorage>();
}

template class fw::detail::ValueNode<std::shared_ptr<LocalStorage>>;
template class fw::detail::FnNode<std::shared_ptr<LocalStorage>, void>;
template class fw::detail::SingleProvider<fw::detail::FnNode<std::shared_ptr<LocalStorage>, void>>;
template class fw::Provider<std::shared_ptr<LocalStorage>>;

} // namespace tavoro
