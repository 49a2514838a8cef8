// The router: where the app is and how it moves. It matches locations against the route table,
// runs the redirect on every navigation, keeps the root stack and one stack per shell branch.
// QML only shows its models (RouterView.qml); dialogs go through the app's one dialog host.
//
// go(location)     replaces the stack with the location's pages (a shell location keeps the
//                  shell and its other branches; the target branch's stack is rebuilt; a
//                  full-screen route that keepsShellBelow goes over the shell, as a push).
// push(location)   adds the location's page on top: over the current branch when it is a shell
//                  location and the shell is on top, over the root stack otherwise.
// replace(location) puts the location's page in place of the page on top; a page of the same
//                  route stays (it gets the new values) instead of being built again.
// pop()            removes the top page of the current branch, else
//                  the top root page.
// switchBranch(i)  shows branch i with the stack it had; its first visit builds its root page.
// Each of these runs the redirect on the location it would land on.
#pragma once

#include "router_branch_model.h"
#include "router_location.h"
#include "router_routes.h"
#include "router_stack_model.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavoro::fw {

class Router : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the router is created in C++ with its route table")
    Q_PROPERTY(QString location READ locationText NOTIFY locationChanged)
    Q_PROPERTY(QString path READ path NOTIFY locationChanged)
    Q_PROPERTY(int currentBranch READ currentBranch NOTIFY currentBranchChanged)
    Q_PROPERTY(bool canPop READ canPop NOTIFY canPopChanged)
    Q_PROPERTY(int topPageKey READ topPageKey NOTIFY topPageChanged)
    Q_PROPERTY(tavoro::fw::RouterStackModel *pages READ pages CONSTANT)
    Q_PROPERTY(tavoro::fw::RouterBranchModel *branches READ branches CONSTANT)

public:
    static constexpr int kDefaultRedirectLimit = 10;

    explicit Router(RouteTable table, QObject *parent = nullptr);
    ~Router() override;

    void setRedirect(Redirect redirect) { m_redirect = std::move(redirect); }
    // Most redirect hops one navigation may take before it is treated as a loop.
    void setRedirectLimit(int limit) { m_redirectLimit = limit; }

    void go(const Location &location, const QVariant &extra = {});
    // Returns the key of the page on top afterwards (see pageClosed; after a redirect it is the
    // redirect's page), or 0 when nothing was pushed now (a failed navigation, or a push
    // deferred while another navigation runs).
    int push(const Location &location, const QVariant &extra = {});
    void replace(const Location &location, const QVariant &extra = {});
    Q_INVOKABLE void go(const QString &location, const QVariant &extra = {});
    Q_INVOKABLE int push(const QString &location, const QVariant &extra = {});
    Q_INVOKABLE void replace(const QString &location, const QVariant &extra = {});
    // Pushes and completes with the value the page was popped with once it is gone (an invalid
    // QVariant when it went any other way, or was never shown).
    QCoro::Task<QVariant> pushAndWait(const Location &location, const QVariant &extra = {});
    // Returns false when there is nothing to pop. result reaches pageClosed.
    Q_INVOKABLE bool pop(const QVariant &result = {});
    Q_INVOKABLE void switchBranch(int index);
    // Runs the redirect again for the current location (the owner calls it when session state
    // the redirect reads has changed).
    Q_INVOKABLE void refresh();

    Q_INVOKABLE tavoro::fw::RouterStackModel *branchStack(int index) const;
    // The pages showing this location builds, the shell's frame first for a branch location,
    // without the redirect; empty when no route matches it.
    QList<QUrl> pageSourcesOf(const Location &location) const;

    Location currentLocation() const;
    QVariant currentExtra() const;
    QString locationText() const; // empty before the first navigation
    QString path() const { return currentLocation().path(); }
    // The shell's current branch while the shell is in the root stack, else -1.
    int currentBranch() const;
    bool canPop() const;
    // The key of the page on screen (the current branch's top while the shell is on top); 0
    // before the first navigation. A page given new values in place keeps its key.
    int topPageKey() const;
    // The last navigation error ("no route", "redirect loop"); empty after a good navigation.
    QString lastError() const { return m_lastError; }
    int branchCount() const { return int(m_branchStacks.size()); }
    bool isBranchBuilt(int index) const;

    RouterStackModel *pages() const { return m_pages; }
    RouterBranchModel *branches() const { return m_branches; }

Q_SIGNALS:
    void locationChanged();
    void currentBranchChanged();
    void canPopChanged();
    void topPageChanged();
    // A page left its stack; result is what pop() was given for it, else invalid.
    void pageClosed(int key, const QVariant &result);
    void navigationFailed(const QString &location, const QString &error);

private:
    struct Resolution;
    struct Snapshot;

    Resolution resolve(const Location &target, const QVariant &extra) const;
    bool matchRoutes(const QList<RouteDef> &routes, const QString &parentPattern, const Location &location,
                     int depth, QList<RouterEntry> &chain, const QVariant &extra) const;
    RouterEntry makeEntry(const RouteDef &route, const QString &pattern, const Location &location,
                          const QHash<QString, QString> &params, const QVariant &extra) const;
    QList<RouterEntry> reuseKeys(const QList<RouterEntry> &current, QList<RouterEntry> fresh);

    void applyGo(const Resolution &resolution);
    int applyPush(const Resolution &resolution);
    void applyReplace(const Resolution &resolution);
    void showError(const Location &location, const QVariant &extra, const QString &error, bool replace);
    void setRoot(const QList<RouterEntry> &entries);
    void setBranchStack(int index, const QList<RouterEntry> &entries);
    void setCurrentBranch(int index);
    void tearDownShell();
    int shellRootIndex() const;
    bool shellOnTop() const;
    const RouterEntry *topEntry() const;
    QList<int> allPageKeys() const;
    void announceClosed(const QList<int> &before);

    // Deferred when a navigation is asked for while another one is being applied (from a
    // redirect or a change signal), so listeners always see one finished state.
    bool deferIfBusy(std::function<void()> action);
    Snapshot snapshot() const;
    void notifyChanges(const Snapshot &before);

    RouteTable m_table;
    Redirect m_redirect;
    int m_redirectLimit = kDefaultRedirectLimit;
    RouterStackModel *m_pages = nullptr;
    RouterBranchModel *m_branches = nullptr;
    QList<RouterStackModel *> m_branchStacks;
    int m_currentBranch = 0;
    int m_nextKey = 1;
    bool m_busy = false;
    QString m_lastError;
    int m_popKey = 0; // the page pop() removes, which gets m_popResult
    QVariant m_popResult;
};

} // namespace tavoro::fw
