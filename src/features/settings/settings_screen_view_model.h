// The settings page around its panels: the seven categories in their display order with their
// titles and icons, and the one shown (the route's category once, then the user's choice). A new
// appearance rebuilds every page at once; the page built in its place keeps the choice.
#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tavoro {

class SettingsScreenViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // maps of "id", "title" and "icon" (the icon's name for the outline icon painter)
    Q_PROPERTY(QVariantList categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(QString initialCategory READ initialCategory WRITE setInitialCategory NOTIFY activeChanged)
    Q_PROPERTY(QString activeCategory READ activeCategory NOTIFY activeChanged)
    Q_PROPERTY(QString activeTitle READ activeTitle NOTIFY activeChanged)
    // the account category's page, as the auth family serves it (empty when none does)
    Q_PROPERTY(QUrl accountSectionSource READ accountSectionSource CONSTANT)
    // the page stands in for one just destroyed (a new appearance rebuilt every page)
    Q_PROPERTY(bool rebuilt READ rebuilt CONSTANT)

public:
    explicit SettingsScreenViewModel(QObject *parent = nullptr);
    ~SettingsScreenViewModel() override;

    static const QStringList &displayOrder();

    QVariantList categories() const;
    QString initialCategory() const { return m_initial; }
    // Applied once: the first value given, when it names a category exactly.
    void setInitialCategory(const QString &category);
    QString activeCategory() const { return m_selected; }
    QString activeTitle() const;
    QUrl accountSectionSource() const;
    bool rebuilt() const { return m_rebuilt; }

    Q_INVOKABLE void select(const QString &category);

Q_SIGNALS:
    void categoriesChanged();
    void activeChanged();

private:
    QString m_initial;
    bool m_initialApplied{false};
    bool m_userChose{false};
    bool m_rebuilt{false};
    QString m_selected{QStringLiteral("account")};
};

} // namespace tavoro
