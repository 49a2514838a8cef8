// Pure helpers of the hidden-categories page: which category names look adult, and how the
// categories hidden on arrival stay on top while the others are dragged into a new order.
#pragma once

#include "core/models/category.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace tavoro {

// True when a whole word of the name (letters a-z, digits and '+', accents folded) is one of the
// adult words in several languages; "Essex" or "Adult+18" are not adult, "Adultes" and "18+" are.
bool isAdultCategoryName(const QString &name);

// The pinned categories first, then the others, each part in list order; unchanged when either
// part is empty.
QList<Category> pinHiddenCategoriesFirst(const QList<Category> &categories, const QSet<QString> &pinned);

// The full new order: pinned categories keep their own places in the base list, the other
// places take the reordered unpinned ids one after the other.
QStringList mergeVisibleCategoryReorder(const QList<Category> &base, const QSet<QString> &pinned,
                                        const QStringList &visibleOrder);

// A drag in the displayed list (to counts positions without the dragged row) turned into the
// full order to store; empty when the positions are out of range.
QStringList reorderDisplayedCategories(const QList<Category> &displayed, const QList<Category> &base,
                                       const QSet<QString> &pinned, int from, int to);

// Adds the adult-looking ids of the list to the hidden set; returns how many were new.
int addAdultCategoryIds(const QList<Category> &categories, QSet<QString> &hidden);

} // namespace tavoro
