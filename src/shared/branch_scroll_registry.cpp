#include "branch_scroll_registry.h"

#include "tv_focus.h"

namespace tavoro {

void BranchScrollRegistry::registerList(int branch, QQuickItem *flickable)
{
    m_lists.insert(branch, flickable);
}

void BranchScrollRegistry::unregisterList(int branch, QQuickItem *flickable)
{
    auto it = m_lists.find(branch);
    if (it != m_lists.end() && it->data() == flickable)
        m_lists.erase(it);
}

void BranchScrollRegistry::scrollToTop(int branch)
{
    QQuickItem *list = listOf(branch);
    if (!list || !list->window() || !list->inherits("QQuickFlickable"))
        return;
    tvAnimateContentY(list, 0.0, 320);
}

// A page can go after the app's container at shutdown: it then has nothing to take back.
void BranchScroll::registerList(int branch, QQuickItem *flickable)
{
    if (!fw::hasAppContainer())
        return;
    fw::appContainer().read(branchScrollRegistryProvider)->registerList(branch, flickable);
}

void BranchScroll::unregisterList(int branch, QQuickItem *flickable)
{
    if (!fw::hasAppContainer())
        return;
    fw::appContainer().read(branchScrollRegistryProvider)->unregisterList(branch, flickable);
}

void BranchScroll::scrollToTop(int branch)
{
    if (!fw::hasAppContainer())
        return;
    fw::appContainer().read(branchScrollRegistryProvider)->scrollToTop(branch);
}

} // namespace tavoro
