/*
 * Keeps one scrolling list per branch and animates it back to the top on request. The QML
 * singleton holds no state: each call looks up its engine's container and forwards to the registry
 * there. Lists are held through QPointer, so a destroyed one reads as null.
 */
#include "branch_scroll_registry.h"

#include "framework/qml_container.h"
#include "tv_focus.h"

namespace tavoro {

void BranchScrollRegistry::registerList(int branch, QQuickItem *flickable)
{
    // Replaces an earlier list of the branch: the page registered last wins.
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
    // A list outside a window is left alone. ListView and GridView pass the check too, since they
    // derive from QQuickFlickable and have contentY.
    if (!list || !list->window() || !list->inherits("QQuickFlickable"))
        return;
    tvAnimateContentY(list, 0.0, 320);
}

// A page can go after its engine's container at shutdown: it then has nothing to take back.
void BranchScroll::registerList(int branch, QQuickItem *flickable)
{
    if (fw::ProviderContainer *cells = fw::containerOf(this))
        cells->read(branchScrollRegistryProvider)->registerList(branch, flickable);
}

void BranchScroll::unregisterList(int branch, QQuickItem *flickable)
{
    if (fw::ProviderContainer *cells = fw::containerOf(this))
        cells->read(branchScrollRegistryProvider)->unregisterList(branch, flickable);
}

void BranchScroll::scrollToTop(int branch)
{
    if (fw::ProviderContainer *cells = fw::containerOf(this))
        cells->read(branchScrollRegistryProvider)->scrollToTop(branch);
}

} // namespace tavoro
