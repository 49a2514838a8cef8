#pragma once

// Applies a user's category order (a list of ids) to the provider's categories. The order cells
// that hold and store these lists live with the other per-profile arrangements.

#include "core/models/category.h"

#include <QList>
#include <QStringList>

namespace tavoro {

// Ordered categories first, then the rest in input order; a later category repeating a placed id
// is dropped. The input comes back unchanged when nothing of the order applies.
QList<Category> orderCategoriesByIds(const QList<Category> &categories, const QStringList &order);

}  // namespace tavoro
