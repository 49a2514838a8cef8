// The offline library's three pages (the library, one series, one season of a series): what each
// lists, its title, the selection mode for deleting several downloads, and what a tap opens.
// The page sets `page` (and the series key and season text from its route) and binds.
#pragma once

#include "core/offline/offline_library_data.h"
#include "framework/cells.h"
#include "framework/qml_container.h"
#include "offline_library_rows.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace tavoro {

class OfflineLibraryViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QString seriesKey READ seriesKey WRITE setSeriesKey NOTIFY pageChanged)
    Q_PROPERTY(QString seasonText READ seasonText WRITE setSeasonText NOTIFY pageChanged)
    Q_PROPERTY(tavoro::OfflineLibraryRowModel *rows READ rows CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool showsEmpty READ showsEmpty NOTIFY changed)
    Q_PROPERTY(bool canSelect READ canSelect NOTIFY changed)
    Q_PROPERTY(bool selecting READ selecting NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)

public:
    explicit OfflineLibraryViewModel(QObject *parent = nullptr);
    explicit OfflineLibraryViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~OfflineLibraryViewModel() override;

    QString page() const { return m_page; }
    void setPage(const QString &page);
    QString seriesKey() const { return m_seriesKey; }
    void setSeriesKey(const QString &key);
    QString seasonText() const { return m_seasonText; }
    void setSeasonText(const QString &text);

    OfflineLibraryRowModel *rows() const { return m_rows; }
    QString title() const { return m_title; }
    bool loading() const { return m_loading; }
    bool showsEmpty() const { return m_showsEmpty; }
    bool canSelect() const { return m_canSelect && !m_selecting; }
    bool selecting() const { return m_selecting; }
    int selectedCount() const { return int(m_selected.size()); }

    // A tap: toggles in selection mode, otherwise plays or opens the row.
    Q_INVOKABLE void activate(const QString &rowId);
    Q_INVOKABLE void longPress(const QString &rowId);
    Q_INVOKABLE void startSelection();
    Q_INVOKABLE void endSelection();
    // Back while selecting leaves selection mode (true); otherwise the page goes back (false).
    Q_INVOKABLE bool back();
    // Stops and removes a transfer at once, without asking.
    Q_INVOKABLE void cancelTransfer(const QString &rowId);
    // How many downloads the selection stands for (what the confirmation names).
    Q_INVOKABLE int deleteCount() const;
    Q_INVOKABLE void deleteSelected();

    // The season of the season page: none for "none" and any text that is not a whole number.
    static std::optional<qint64> seasonFromText(const QString &text);

Q_SIGNALS:
    void pageChanged();
    void changed();
    // The page pushes this location (with the offline player's extra for a download).
    void navigate(const QString &location, const QVariant &extra);

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void follow();
    void rebuild();
    QList<OfflineDownloadRecord> recordsOf(const QString &rowId) const;
    QList<OfflineLibraryRow> libraryRows();
    QList<OfflineLibraryRow> seriesRows(const OfflineSeriesEntry &entry);
    QList<OfflineLibraryRow> episodeRows(const QList<OfflineEpisode> &episodes);
    OfflineLibraryRow recordRow(const OfflineDownloadRecord &record, const QString &kind, const QString &title) const;
    void play(const OfflineDownloadRecord &record);

    fw::ProviderContainer *m_cells{nullptr};
    OfflineLibraryRowModel *m_rows;
    std::vector<fw::Subscription> m_subscriptions;
    fw::Subscription m_seriesSubscription;
    QString m_page{QStringLiteral("library")};
    QString m_seriesKey;
    QString m_seasonText;
    QString m_title;
    bool m_loading{false};
    bool m_showsEmpty{false};
    bool m_canSelect{false};
    bool m_selecting{false};
    QStringList m_selected;
    // what each selectable row stands for, as last shown
    QHash<QString, QList<OfflineDownloadRecord>> m_rowRecords;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
