/*
 * Carries out navigations on a root stack and one stack per shell branch. A public call is queued
 * if another is running; otherwise it marks the router busy, takes a snapshot, resolves the
 * location, and lets an apply step rewrite the stacks through setRoot() and setBranchStack().
 * Those two find closed pages by comparing page keys before and after, and notifyChanges() then
 * signals what differs from the snapshot. Page keys come from one counter shared by all stacks, so
 * a key names one page wherever it sits.
 */
#include "router.h"
#include "router_resolution.h"

#include <QDebug>
#include <QJSValue>
#include <QMetaObject>
#include <QSet>

#include <coroutine>

namespace tavoro::fw {

namespace {

const QString kRouterShellPattern = QStringLiteral("(shell)");
const QString kRouterErrorPattern = QStringLiteral("(error)");

// Keeps the router marked busy while one navigation is resolved, applied and announced.
class RouterBusyScope {
public:
    explicit RouterBusyScope(bool &flag)
        : m_flag(flag)
        , m_previous(flag)
    {
        // The earlier value is put back at the end instead of false, so an inner scope could not
        // clear the mark of an outer one.
        m_flag = true;
    }
    ~RouterBusyScope() { m_flag = m_previous; }

private:
    bool &m_flag;
    bool m_previous;
};

// Waits for one page to close. Resumes right inside the router's pageClosed emission, once,
// so a burst of closings cannot resume the coroutine twice; a destroyed router resumes it
// with no result.
class RouterPageCloseAwaiter {
public:
    RouterPageCloseAwaiter(Router *router, int key)
        : m_router(router)
        , m_key(key)
    {
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // Both connections are cut and the result is stored before resuming, because the resumed
        // coroutine may run to its end and destroy this awaiter. Nothing here may touch a member
        // after resume().
        auto finish = [this, handle](const QVariant &result) {
            QObject::disconnect(m_closed);
            QObject::disconnect(m_gone);
            m_result = result;
            handle.resume();
        };
        m_closed = QObject::connect(m_router, &Router::pageClosed, m_router, [this, finish](int key, const QVariant &result) {
            if (key == m_key)
                finish(result);
        });
        m_gone = QObject::connect(m_router, &QObject::destroyed, [finish] { finish(QVariant()); });
    }
    QVariant await_resume() const { return m_result; }

private:
    Router *m_router;
    int m_key;
    QVariant m_result;
    QMetaObject::Connection m_closed;
    QMetaObject::Connection m_gone;
};

} // namespace

// The branch stacks, the branch model's rows and the table's branches share one index, so they are
// filled in the same order. The models are children of the router, which deletes them.
Router::Router(RouteTable table, QObject *parent)
    : QObject(parent)
    , m_table(std::move(table))
    , m_pages(new RouterStackModel(this))
    , m_branches(new RouterBranchModel(this))
{
    QList<RouterBranchState> branches;
    for (const RouteDef &route : m_table.shell.branches) {
        m_branchStacks.append(new RouterStackModel(this));
        RouterBranchState state;
        state.rootLocation = Location::parse(route.path).toString();
        branches.append(state);
    }
    m_branches->reset(branches);
}

Router::~Router() = default;

// ---- public navigation ---------------------------------------------------------------------

namespace {
// An object handed over from QML arrives wrapped as a script value; redirect rules and pages read
// plain maps and lists.
QVariant plainExtra(const QVariant &extra)
{
    // Other values pass through unchanged, so C++ callers of the string overloads can hand over
    // ordinary variants.
    return extra.metaType() == QMetaType::fromType<QJSValue>() ? extra.value<QJSValue>().toVariant() : extra;
}
} // namespace

void Router::go(const QString &location, const QVariant &extra)
{
    go(Location::parse(location), plainExtra(extra));
}

int Router::push(const QString &location, const QVariant &extra)
{
    return push(Location::parse(location), plainExtra(extra));
}

void Router::replace(const QString &location, const QVariant &extra)
{
    replace(Location::parse(location), plainExtra(extra));
}

void Router::go(const Location &location, const QVariant &extra)
{
    // The lambda copies its arguments, since the caller's references may be gone when the queued
    // call runs.
    if (deferIfBusy([this, location, extra] { go(location, extra); }))
        return;
    RouterBusyScope busy(m_busy);
    const Snapshot before = snapshot();
    applyGo(resolve(location, extra));
    // The busy scope is still open here, so a listener that navigates from one of these signals
    // has its call queued.
    notifyChanges(before);
}

int Router::push(const Location &location, const QVariant &extra)
{
    // The key of a queued push can no longer reach the caller, which gets 0 at once although the
    // page may still appear later.
    if (deferIfBusy([this, location, extra] { push(location, extra); }))
        return 0;
    RouterBusyScope busy(m_busy);
    const Snapshot before = snapshot();
    const int key = applyPush(resolve(location, extra));
    notifyChanges(before);
    return key;
}

void Router::replace(const Location &location, const QVariant &extra)
{
    if (deferIfBusy([this, location, extra] { replace(location, extra); }))
        return;
    RouterBusyScope busy(m_busy);
    const Snapshot before = snapshot();
    applyReplace(resolve(location, extra));
    notifyChanges(before);
}

// The reference parameters are read only before the first suspension, so the caller need not keep
// them alive. No closing is missed between the push and the wait: navigations asked for by
// listeners during the push are queued, and the coroutine goes straight on to connect.
QCoro::Task<QVariant> Router::pushAndWait(const Location &location, const QVariant &extra)
{
    const int key = push(location, extra);
    if (key == 0)
        co_return QVariant();
    co_return co_await RouterPageCloseAwaiter(this, key);
}

bool Router::pop(const QVariant &result)
{
    // A queued pop can only report whether a pop is possible now; the state may differ when it
    // runs.
    if (deferIfBusy([this, result] { pop(result); }))
        return canPop();

    const RouterEntry *target = nullptr;
    bool inBranch = false;
    const auto &root = m_pages->entries();
    if (shellOnTop() && m_branchStacks[m_currentBranch]->entries().size() > 1) {
        const auto &stack = m_branchStacks[m_currentBranch]->entries();
        target = &stack[stack.size() - 2];
        inBranch = true;
    } else if (root.size() > 1) {
        // With the root stack holding the shell and a details page, popping details uncovers the
        // shell. The shell's own entry has no location to resolve, so the top page of the current
        // branch stands for the landing place.
        target = &root[root.size() - 2];
        if (target->kind == RouterEntry::Kind::Shell)
            target = m_branchStacks[m_currentBranch]->top();
    }
    if (!target)
        return false;

    RouterBusyScope busy(m_busy);
    const Snapshot before = snapshot();
    // Set before any stack changes, because pageClosed is emitted from inside setRoot() and
    // setBranchStack() and looks up the result by this key. It is cleared once the stacks are
    // done, so later closings carry no result.
    m_popKey = inBranch ? m_branchStacks[m_currentBranch]->top()->key : m_pages->top()->key;
    m_popResult = result;
    const Location landing = target->location;
    const Resolution resolution = resolve(landing, target->extra);
    // The redirect may refuse the page underneath or send the user elsewhere; the pop then becomes
    // a go to that outcome. The popped page still gets its result if it leaves its stack in the
    // process.
    if (!resolution.error.isEmpty() || resolution.location != landing) {
        applyGo(resolution);
    } else if (inBranch) {
        QList<RouterEntry> stack = m_branchStacks[m_currentBranch]->entries();
        stack.removeLast();
        setBranchStack(m_currentBranch, stack);
    } else {
        QList<RouterEntry> next = root;
        next.removeLast();
        setRoot(next);
    }
    m_popKey = 0;
    m_popResult.clear();
    notifyChanges(before);
    return true;
}

void Router::switchBranch(int index)
{
    // Checked before deferring, so a bad index is reported at the call and never queued.
    if (index < 0 || index >= m_branchStacks.size()) {
        qWarning().noquote() << "[ROUTER] no shell branch" << index;
        return;
    }
    if (deferIfBusy([this, index] { switchBranch(index); }))
        return;
    RouterBusyScope busy(m_busy);
    const Snapshot before = snapshot();

    RouterStackModel *stack = m_branchStacks[index];
    // A visited branch returns to its top page with that page's extra; an unvisited one starts
    // from its route path with none.
    const bool built = !stack->isEmpty();
    const Location landing = built ? stack->top()->location : Location::parse(m_table.shell.branches[index].path);
    const QVariant extra = built ? stack->top()->extra : QVariant();
    const Resolution resolution = resolve(landing, extra);
    if (!resolution.error.isEmpty() || resolution.location != landing) {
        applyGo(resolution);
    } else {
        if (!built)
            setBranchStack(index, reuseKeys({}, resolution.chain));
        // The branch is filled and made current before the root changes, so a new shell frame
        // finds its content in place.
        setCurrentBranch(index);
        const int shellIndex = shellRootIndex();
        if (shellIndex < 0) {
            RouterEntry shell;
            shell.kind = RouterEntry::Kind::Shell;
            shell.source = m_table.shell.frame;
            shell.pattern = kRouterShellPattern;
            shell.key = m_nextKey++;
            setRoot({shell});
        } else if (shellIndex != m_pages->entries().size() - 1) {
            // Pages lying over the shell are dropped, as the branch would otherwise stay hidden: a
            // root of shell, a, b is cut to shell.
            setRoot(m_pages->entries().mid(0, shellIndex + 1));
        }
        m_lastError.clear();
    }
    notifyChanges(before);
}

void Router::refresh()
{
    if (deferIfBusy([this] { refresh(); }))
        return;
    const RouterEntry *top = topEntry();
    if (!top)
        return;
    RouterBusyScope busy(m_busy);
    const Snapshot before = snapshot();
    const Resolution resolution = resolve(top->location, top->extra);
    if (!resolution.error.isEmpty()) {
        // An error page already on top is left as it is, so repeated refreshes do not rebuild it
        // or emit navigationFailed again. When the location resolves to itself, no stack is
        // touched.
        if (top->kind != RouterEntry::Kind::Error)
            showError(resolution.location, resolution.extra, resolution.error, true);
    } else if (resolution.location != top->location) {
        applyGo(resolution);
    }
    notifyChanges(before);
}

// ---- applying ------------------------------------------------------------------------------

void Router::applyGo(const Resolution &resolution)
{
    if (!resolution.error.isEmpty()) {
        showError(resolution.location, resolution.extra, resolution.error, true);
        return;
    }
    m_lastError.clear();
    // A negative branch means the location lies outside the shell. Unless it keeps an existing
    // shell below, its chain replaces the whole root stack, and setRoot() then tears the shell
    // down.
    if (resolution.branch < 0) {
        const int shellIndex = shellRootIndex();
        if (!resolution.keepsShellBelow || shellIndex < 0) {
            setRoot(reuseKeys(m_pages->entries(), resolution.chain));
            return;
        }
        const QList<RouterEntry> &entries = m_pages->entries();
        // Only the pages above the shell are exchanged: with a root of shell, a, going to b leaves
        // shell, b. The branch stacks stay as they were.
        setRoot(entries.mid(0, shellIndex + 1) + reuseKeys(entries.mid(shellIndex + 1), resolution.chain));
        return;
    }
    RouterEntry shell;
    const int shellIndex = shellRootIndex();
    if (shellIndex >= 0) {
        // The existing entry is reused with its key, so the frame does not count as closed and
        // replaced.
        shell = m_pages->entries()[shellIndex];
    } else {
        shell.kind = RouterEntry::Kind::Shell;
        shell.source = m_table.shell.frame;
        shell.pattern = kRouterShellPattern;
        shell.key = m_nextKey++;
    }
    // The branch is ready before the shell frame appears, so the frame never sees it empty.
    setBranchStack(resolution.branch, reuseKeys(m_branchStacks[resolution.branch]->entries(), resolution.chain));
    setCurrentBranch(resolution.branch);
    // The root is reduced to the shell alone, which closes full-screen pages that lay above or in
    // place of it.
    setRoot({shell});
}

int Router::applyPush(const Resolution &resolution)
{
    if (!resolution.error.isEmpty()) {
        // The error page goes on top instead of replacing the root, so the user can pop back to
        // where the push started.
        showError(resolution.location, resolution.extra, resolution.error, false);
        return 0;
    }
    m_lastError.clear();
    // Only the last entry of the chain is pushed; its parents are not added. It gets a new key
    // even if the same route is already open, so pushing a route twice makes two separate pages.
    // The chain must not be empty, which last() requires.
    RouterEntry leaf = resolution.chain.last();
    leaf.key = m_nextKey++;
    if (resolution.branch < 0) {
        QList<RouterEntry> next = m_pages->entries();
        next.append(leaf);
        setRoot(next);
        return leaf.key;
    }
    if (!shellOnTop()) {
        // Nothing of the shell is on screen to push onto: land on the location instead.
        applyGo(resolution);
        return topEntry()->key;
    }
    RouterStackModel *stack = m_branchStacks[resolution.branch];
    if (stack->isEmpty()) {
        // A branch not yet visited has nothing to push onto, so it gets the whole chain, parents
        // included.
        setBranchStack(resolution.branch, reuseKeys({}, resolution.chain));
    } else {
        QList<RouterEntry> next = stack->entries();
        next.append(leaf);
        setBranchStack(resolution.branch, next);
    }
    setCurrentBranch(resolution.branch);
    // Read after the branch was made current, since topEntry() looks only at the current branch.
    return topEntry()->key;
}

void Router::applyReplace(const Resolution &resolution)
{
    if (!resolution.error.isEmpty()) {
        showError(resolution.location, resolution.extra, resolution.error, true);
        return;
    }
    const bool onShell = shellOnTop();
    // A location outside the shell can replace the top page only when the shell is not on top; a
    // branch location needs the shell on top with that same branch current.
    const bool sameStack = resolution.branch < 0 ? !onShell : onShell && resolution.branch == m_currentBranch;
    if (!sameStack || m_pages->isEmpty()) {
        // The page on top cannot be swapped for one that lives in another stack.
        applyGo(resolution);
        return;
    }
    m_lastError.clear();
    RouterStackModel *stack = onShell ? m_branchStacks[m_currentBranch] : m_pages;
    QList<RouterEntry> next = stack->entries();
    RouterEntry leaf = resolution.chain.last();
    // A page of the same pattern inherits the key: if page 5 shows one item and is replaced by
    // another item of its route, it stays page 5, and neither pageClosed nor topPageChanged is
    // emitted. A different pattern takes a new key, which closes the old page.
    leaf.key = next.last().pattern == leaf.pattern ? next.last().key : m_nextKey++;
    next.last() = leaf;
    if (onShell)
        setBranchStack(m_currentBranch, next);
    else
        setRoot(next);
}

void Router::showError(const Location &location, const QVariant &extra, const QString &error, bool replace)
{
    qWarning().noquote() << "[ROUTER]" << error;
    m_lastError = error;
    RouterEntry entry;
    entry.kind = RouterEntry::Kind::Error;
    entry.source = m_table.errorPage.isEmpty() ? QUrl(QStringLiteral("qrc:/TavoroTV/Framework/RouterErrorPage.qml"))
                                               : m_table.errorPage;
    entry.properties = {{QStringLiteral("location"), location.path()}, {QStringLiteral("message"), error}};
    // The failed location and extra stay with the entry, so refresh() and pop() can resolve them
    // again.
    entry.location = location;
    entry.extra = extra;
    entry.pattern = kRouterErrorPattern;
    entry.key = m_nextKey++;
    if (replace) {
        // The shell leaves the root with everything else, so its branches are emptied too.
        setRoot({entry});
    } else {
        QList<RouterEntry> next = m_pages->entries();
        next.append(entry);
        setRoot(next);
    }
    Q_EMIT navigationFailed(location.toString(), error);
}

void Router::setRoot(const QList<RouterEntry> &entries)
{
    // Keys are gathered before the change and compared only after a possible teardown, so branch
    // pages lost with the shell are announced as well. With shell 1 and branch pages 2 and 3, a
    // root of just page 4 closes 1, 2 and 3.
    const QList<int> before = allPageKeys();
    m_pages->setEntries(entries);
    if (shellRootIndex() < 0)
        tearDownShell();
    announceClosed(before);
}

void Router::setBranchStack(int index, const QList<RouterEntry> &entries)
{
    const QList<int> before = allPageKeys();
    m_branchStacks[index]->setEntries(entries);
    announceClosed(before);
    RouterBranchState state = m_branches->branches()[index];
    state.built = !entries.isEmpty();
    state.location = entries.isEmpty() ? QString() : entries.last().location.toString();
    m_branches->update(index, state);
}

void Router::setCurrentBranch(int index)
{
    m_currentBranch = index;
    // Every branch is rewritten, not just the old and new one, so exactly one is marked current
    // for a valid index.
    for (int i = 0; i < m_branchStacks.size(); ++i) {
        RouterBranchState state = m_branches->branches()[i];
        state.current = i == index;
        m_branches->update(i, state);
    }
}

void Router::tearDownShell()
{
    // The shell left the screen: its branches start over when it comes back.
    for (int i = 0; i < m_branchStacks.size(); ++i) {
        m_branchStacks[i]->clear();
        // The state is copied and only these fields are cleared, so the branch keeps its
        // rootLocation. Closings are left to setRoot(), which calls this between its two key
        // lists.
        RouterBranchState state = m_branches->branches()[i];
        state.built = false;
        state.current = false;
        state.location.clear();
        m_branches->update(i, state);
    }
    m_currentBranch = 0;
}

QList<int> Router::allPageKeys() const
{
    // Branches that are not on screen count too, so switching away from a page does not close it.
    QList<int> keys;
    for (const RouterEntry &entry : m_pages->entries())
        keys.append(entry.key);
    for (const RouterStackModel *stack : m_branchStacks) {
        for (const RouterEntry &entry : stack->entries())
            keys.append(entry.key);
    }
    return keys;
}

void Router::announceClosed(const QList<int> &before)
{
    const QList<int> after = allPageKeys();
    for (int key : before) {
        // Keys start at 1 and m_popKey is 0 outside pop(), so no other closing can pick up a pop
        // result. Listeners, including a waiting pushAndWait(), run right here while the router is
        // busy.
        if (!after.contains(key))
            Q_EMIT pageClosed(key, key == m_popKey ? m_popResult : QVariant());
    }
}

// ---- state ---------------------------------------------------------------------------------

int Router::shellRootIndex() const
{
    const auto &entries = m_pages->entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].kind == RouterEntry::Kind::Shell)
            return int(i);
    }
    return -1;
}

bool Router::shellOnTop() const
{
    const RouterEntry *top = m_pages->top();
    return top && top->kind == RouterEntry::Kind::Shell;
}

const RouterEntry *Router::topEntry() const
{
    const RouterEntry *top = m_pages->top();
    if (top && top->kind == RouterEntry::Kind::Shell) {
        // If the current branch is still empty, the shell's own entry is returned instead.
        if (const RouterEntry *branchTop = m_branchStacks[m_currentBranch]->top())
            return branchTop;
    }
    return top;
}

Location Router::currentLocation() const
{
    const RouterEntry *top = topEntry();
    return top ? top->location : Location();
}

QString Router::locationText() const
{
    return topEntry() ? currentLocation().toString() : QString();
}

QVariant Router::currentExtra() const
{
    const RouterEntry *top = topEntry();
    return top ? top->extra : QVariant();
}

int Router::currentBranch() const
{
    // m_currentBranch rests at 0 without a shell, so it cannot tell that case by itself. A shell
    // covered by other pages still reports its branch.
    return shellRootIndex() >= 0 ? m_currentBranch : -1;
}

// Follows the same two cases as pop(), the current branch first and then the root; a change to one
// belongs in the other.
bool Router::canPop() const
{
    if (shellOnTop() && m_branchStacks[m_currentBranch]->entries().size() > 1)
        return true;
    return m_pages->entries().size() > 1;
}

int Router::topPageKey() const
{
    const RouterEntry *top = topEntry();
    return top ? top->key : 0;
}

bool Router::isBranchBuilt(int index) const
{
    return index >= 0 && index < m_branchStacks.size() && !m_branchStacks[index]->isEmpty();
}

RouterStackModel *Router::branchStack(int index) const
{
    return index >= 0 && index < m_branchStacks.size() ? m_branchStacks[index] : nullptr;
}

bool Router::deferIfBusy(std::function<void()> action)
{
    if (!m_busy)
        return false;
    // The action runs from the event loop after the current navigation has returned, and it goes
    // through the public method again, busy check included. With the router as context, it is
    // dropped if the router is destroyed first.
    QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
    return true;
}

Router::Snapshot Router::snapshot() const
{
    // Filled by position, so the order must match the members of Snapshot.
    return {locationText(), currentBranch(), canPop(), topPageKey()};
}

void Router::notifyChanges(const Snapshot &before)
{
    // Only the end states are compared, so steps in between stay unseen and each signal is emitted
    // at most once per navigation. A change of extra alone raises none of them.
    const Snapshot after = snapshot();
    if (after.location != before.location)
        Q_EMIT locationChanged();
    if (after.branch != before.branch)
        Q_EMIT currentBranchChanged();
    if (after.canPop != before.canPop)
        Q_EMIT canPopChanged();
    if (after.topPageKey != before.topPageKey)
        Q_EMIT topPageChanged();
}

} // namespace tavoro::fw
