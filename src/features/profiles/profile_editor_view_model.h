// The profile editor page's state: name, avatar, colour and, for a new profile, where its
// playlist comes from; the save checks (empty name, name already in use) and the result the
// page closes with. The page stores nothing; the profile flows act on the result.
#pragma once

#include "core/models/viewer_profile.h"
#include "profile_editor_rules.h"

#include <QColor>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavoro {

struct ProfileEditorResult {
    ViewerProfile profile;
    NewProfilePlaylistMode playlistMode{NewProfilePlaylistMode::newPlaylist};
};

class ProfileEditorViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the profile flows")
    Q_PROPERTY(bool isEdit READ isEdit CONSTANT)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString trimmedName READ trimmedName NOTIFY nameChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY nameChanged)
    Q_PROPERTY(QString avatar READ avatar NOTIFY avatarChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY colorChanged)
    Q_PROPERTY(qint64 color READ color NOTIFY colorChanged)
    Q_PROPERTY(QString playlistMode READ playlistMode NOTIFY playlistModeChanged)
    Q_PROPERTY(QStringList playlistModes READ playlistModes CONSTANT)
    Q_PROPERTY(QString firstProfileName READ firstProfileName CONSTANT)
    Q_PROPERTY(bool nameTaken READ nameTaken NOTIFY nameTakenChanged)
    Q_PROPERTY(QStringList avatarIds READ avatarIds CONSTANT)
    // not a CellListModel: a fixed list of constant colours
    Q_PROPERTY(QVariantList palette READ palette CONSTANT)

public:
    ProfileEditorViewModel(std::optional<ViewerProfile> profile, std::optional<ViewerProfile> firstProfile,
                           QSet<QString> takenNames, QObject *parent = nullptr);

    bool isEdit() const { return m_profile.has_value(); }
    QString name() const { return m_name; }
    QString trimmedName() const { return m_name.trimmed(); }
    bool canSave() const { return !trimmedName().isEmpty(); }
    QString avatar() const { return m_avatar; }
    qint64 color() const { return m_color; }
    QColor accent() const { return QColor::fromRgba(QRgb(m_color)); }
    QString playlistMode() const { return playlistModeName(m_playlistMode); }
    QStringList playlistModes() const;
    QString firstProfileName() const { return m_firstProfile ? m_firstProfile->name : QString(); }
    bool nameTaken() const { return m_nameTaken; }
    QStringList avatarIds() const { return builtInAvatarIds(); }
    QVariantList palette() const;

    // The field's text on every edit; a changed text clears the name-in-use message.
    Q_INVOKABLE void setName(const QString &text);
    Q_INVOKABLE void chooseAvatar(const QString &avatarId);
    Q_INVOKABLE void chooseColor(qint64 argb);
    Q_INVOKABLE void choosePlaylistMode(const QString &mode);
    // Save: an empty name or one in use keeps the page open and asks for the field's focus.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void cancel();

    const std::optional<ProfileEditorResult> &result() const { return m_result; }

Q_SIGNALS:
    void nameChanged();
    void avatarChanged();
    void colorChanged();
    void playlistModeChanged();
    void nameTakenChanged();
    void focusNameRequested();
    // The page closes: with a result after a save, without one after a cancel.
    void closed();

private:
    std::optional<ViewerProfile> m_profile;
    std::optional<ViewerProfile> m_firstProfile;
    QSet<QString> m_takenNames;
    QString m_name;
    QString m_avatar;
    qint64 m_color{kProfileColors.front()};
    NewProfilePlaylistMode m_playlistMode{NewProfilePlaylistMode::newPlaylist};
    bool m_nameTaken{false};
    std::optional<ProfileEditorResult> m_result;
    bool m_closed{false};
};

} // namespace tavoro
