#pragma once
// The edits of `mousectl set …`: one profile of the stores changed through a
// core rule, saved atomically like the window saves it, one line printed.
// Nothing is sent to the mouse until `mousectl apply`.

#include "command.h"
#include "common/result.h"
#include "config/device_description.h"
#include "model/profile_record.h"
#include "store_session.h"

#include <functional>
#include <string>

namespace mousectl {

// What an edit may read besides the profile it changes.
struct EditScope {
    const mousecfg::DeviceDescription& description;
    StoreSession& session;
};

// Changes `profile`; returns the line to print, or an error (then no file is
// written).
using ProfileEdit = std::function<mousecfg::Result<std::string>(mousecfg::ProfileRecord& profile,
                                                                EditScope& scope)>;

// Runs `edit` on the profile named by "--profile INDEX" (from 0), else on the
// current one, and saves profile.bin when it succeeds. Returns the exit code.
int EditProfile(const Args& args, const ProfileEdit& edit);

} // namespace mousectl
