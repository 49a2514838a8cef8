/*
 * Holds the editor's draft from its creation by a flow until the closed signal. The setters signal
 * only on a real change; submitting checks the name, builds the result and closes, while
 * cancelling closes without one. The result is set before closed is emitted, because the waiting
 * flow reads it afterwards.
 */
#include "profile_editor_view_model.h"

namespace tavoro {

ProfileEditorViewModel::ProfileEditorViewModel(std::optional<ViewerProfile> profile, std::optional<ViewerProfile> firstProfile,
                                               QSet<QString> takenNames, QObject *parent)
    : QObject(parent), m_profile(std::move(profile)), m_firstProfile(std::move(firstProfile)), m_takenNames(std::move(takenNames))
{
    if (m_profile) {
        m_name = m_profile->name;
        // a stored value that is no built-in id (an emoji, an initial) stays as it is
        m_avatar = m_profile->emoji.isEmpty() ? QStringLiteral("a01") : m_profile->emoji;
        // An off-palette colour moves to its nearest swatch here, so saving replaces it even if no
        // colour was chosen.
        m_color = nearestProfileColor(m_profile->accentColor);
        m_firstProfile.reset();
    } else {
        m_avatar = QStringLiteral("a01");
        // Copying is preselected whenever there is a profile to copy from.
        m_playlistMode = m_firstProfile ? NewProfilePlaylistMode::inheritFirstProfile : NewProfilePlaylistMode::newPlaylist;
    }
}

QStringList ProfileEditorViewModel::playlistModes() const
{
    if (isEdit())
        return {};
    QStringList modes;
    if (m_firstProfile)
        modes.append(playlistModeName(NewProfilePlaylistMode::inheritFirstProfile));
    modes.append(playlistModeName(NewProfilePlaylistMode::newPlaylist));
    return modes;
}

QVariantList ProfileEditorViewModel::palette() const
{
    QVariantList out;
    for (qint64 c : kProfileColors)
        out.append(c);
    return out;
}

void ProfileEditorViewModel::setName(const QString &text)
{
    if (text == m_name)
        return;
    m_name = text;
    Q_EMIT nameChanged();
    if (m_nameTaken) {
        m_nameTaken = false;
        Q_EMIT nameTakenChanged();
    }
}

void ProfileEditorViewModel::chooseAvatar(const QString &avatarId)
{
    if (avatarId == m_avatar)
        return;
    m_avatar = avatarId;
    Q_EMIT avatarChanged();
}

void ProfileEditorViewModel::chooseColor(qint64 argb)
{
    if (argb == m_color)
        return;
    m_color = argb;
    Q_EMIT colorChanged();
}

void ProfileEditorViewModel::choosePlaylistMode(const QString &mode)
{
    const auto parsed = playlistModeFromName(mode);
    // The last test refuses a valid name that is not on offer: copying without a source, or any
    // mode during an edit, where the list is empty.
    if (!parsed || *parsed == m_playlistMode || !playlistModes().contains(mode))
        return;
    m_playlistMode = *parsed;
    Q_EMIT playlistModeChanged();
}

void ProfileEditorViewModel::submit()
{
    // The page closes once; a repeated save or cancel has no effect.
    if (m_closed)
        return;
    const QString name = trimmedName();
    if (name.isEmpty()) {
        Q_EMIT focusNameRequested();
        return;
    }
    if (m_takenNames.contains(profileNameKey(name))) {
        if (!m_nameTaken) {
            m_nameTaken = true;
            Q_EMIT nameTakenChanged();
        }
        // Sent on each failed try, even when the message is already showing.
        Q_EMIT focusNameRequested();
        return;
    }
    ViewerProfile out;
    // An edit keeps its id and account link, so the save lands on the same profile.
    out.id = m_profile ? m_profile->id : ViewerProfile::newId();
    out.name = name;
    out.accentColor = m_color;
    out.emoji = m_avatar;
    out.remoteId = m_profile ? m_profile->remoteId : std::nullopt;
    out.remoteHasCredentials = m_profile && m_profile->remoteHasCredentials;
    // For an edit the mode is only a filler; the flow returns before reading it.
    m_result = ProfileEditorResult{out, m_profile ? NewProfilePlaylistMode::newPlaylist : m_playlistMode};
    m_closed = true;
    Q_EMIT closed();
}

void ProfileEditorViewModel::cancel()
{
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closed();
}

} // namespace tavoro
