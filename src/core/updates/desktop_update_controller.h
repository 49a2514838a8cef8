// The desktop self-update as the interface sees it: a state (idle, checking, available,
// upToDate, downloading with progress, launching, failed with a text) and the check and
// install operations the update pill and the settings line start. Busy stages (checking,
// downloading, launching) refuse new work; disposing the cell cancels a running download.
#pragma once

#include "desktop_update_installer.h"
#include "framework/cells.h"

#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace tavoro {

enum class DesktopUpdateStage { idle, checking, available, upToDate, downloading, launching, failed };

struct DesktopUpdateState {
    DesktopUpdateStage stage{DesktopUpdateStage::idle};
    std::optional<QString> version;
    std::optional<double> progress;
    std::optional<QString> error;

    bool busy() const;
    DesktopUpdateState copyWithProgress(std::optional<double> next) const;
    bool operator==(const DesktopUpdateState &) const = default;
};

// The installer's code, "HTTP 404 (badResponse)", or the failure's text; one line, at most
// 220 characters followed by "...".
QString describeUpdateFailure(std::exception_ptr error);

// True on this platform: the settings update line is shown.
inline constexpr bool desktopSelfUpdateSupported = true;

std::shared_ptr<DesktopUpdateInstaller> buildDesktopUpdateInstaller(fw::Ref &ref);
inline const auto desktopUpdateInstallerProvider =
    fw::Provider<std::shared_ptr<DesktopUpdateInstaller>>(&buildDesktopUpdateInstaller, {.name = "desktopUpdateInstallerProvider"});

class DesktopUpdateController : public fw::Notifier<DesktopUpdateState> {
public:
    DesktopUpdateState build() override;

    QCoro::Task<> check();
    QCoro::Task<> install();
    QCoro::Task<> installPublished(QString version);

private:
    std::optional<fw::CancelToken> m_cancel;
};

inline const auto desktopUpdateControllerProvider =
    fw::NotifierProvider<DesktopUpdateController>({.name = "desktopUpdateControllerProvider"});

} // namespace tavoro
