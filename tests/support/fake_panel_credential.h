// The sign-in that a fake panel accepts, as the app stores it.
#pragma once

#include "core/models/credential.h"
#include "fake_xtream_panel.h"

namespace tavoro::testing {

inline Credential credentialOf(const fakes::FakeXtreamPanel &panel)
{
    Credential c;
    c.serverUrl = panel.baseUrl();
    c.username = panel.username();
    c.password = panel.password();
    return c;
}

} // namespace tavoro::testing
