// What the preference panels share: rows addressed by name, each with its options (maps of
// "value" and "label"), its current value and its switch state, all re-read on `revision`
// whenever a watched cell or the interface language changes. A choice equal to the current
// value does nothing, so picking the value already shown never writes or pushes.
#pragma once

#include "framework/cells.h"
#include "framework/qml_container.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tavoro {

class SettingsPanelViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a base of the panel view models")
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    // the container comes through takeContainer (from the engine, or a panel's own constructor)
    explicit SettingsPanelViewModel(QObject *parent = nullptr);
    ~SettingsPanelViewModel() override;

    int revision() const { return m_revision; }

    Q_INVOKABLE virtual QVariantList options(const QString &row) const;
    Q_INVOKABLE virtual QString value(const QString &row) const;
    // The label of the current value among the options; empty when none matches.
    Q_INVOKABLE QString valueLabel(const QString &row) const;
    Q_INVOKABLE void choose(const QString &row, const QString &value);
    Q_INVOKABLE virtual bool isOn(const QString &row) const;
    Q_INVOKABLE virtual void setOn(const QString &row, bool on);

Q_SIGNALS:
    void changed();

protected:
    void takeContainer(fw::ProviderContainer &cells) final;
    // the panel's cells to follow, once the container is in
    virtual void watchCells() = 0;
    virtual void apply(const QString &row, const QString &value) = 0;
    static QVariantMap option(const QString &value, const QString &label);
    static QString text(const QString &key, const QVariantList &args = {});
    template<typename P>
    void watch(const P &provider)
    {
        m_subscriptions.push_back(m_cells->listen(provider, [this](const auto &) { bump(); }));
    }
    void bump();

    fw::ProviderContainer *m_cells{nullptr};

private:
    std::vector<fw::Subscription> m_subscriptions;
    int m_revision{0};
};

} // namespace tavoro
