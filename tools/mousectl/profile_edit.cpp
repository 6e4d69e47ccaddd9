/*
 * Runs a profile edit inside a store session. The profile is chosen by --profile, else by the
 * current index, then copied and edited, and the whole profile list is saved with that one entry
 * replaced. The edit's line is printed only after the save succeeds.
 */
#include "profile_edit.h"

#include <charconv>

namespace mousectl {

using namespace mousecfg;

namespace {

// Declared so that positional() skips the index after --profile.
[[maybe_unused]] const bool kProfileTakesValue = (Args::DeclareValueOption("--profile"), true);

// The index given with --profile, or the current profile's.
Result<std::size_t> ProfileIndex(const Args& args, const LoadedStores& loaded) {
    const auto text = args.option("--profile");
    if (!text)
        return static_cast<std::size_t>(loaded.index.current_profile_index);
    std::size_t index = 0;
    // Parsing into an unsigned type refuses '-', and the end check refuses trailing text. An index
    // at or past the profile count is refused too.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), index);
    if (error != std::errc{} || end != text->data() + text->size() ||
        index >= loaded.profiles.size())
        return Error{"no profile " + *text + " (there are " +
                     std::to_string(loaded.profiles.size()) + ", counted from 0)"};
    return index;
}

} // namespace

int EditProfile(const Args& args, const ProfileEdit& edit) {
    return WithStores([&](StoreSession& session) {
        const auto index = ProfileIndex(args, session.loaded);
        if (!index)
            return Fail(index.error());
        const DeviceDescription description = LoadDeviceDescription();
        EditScope scope{description, session};
        // The edit works on a copy, so a failed edit returns before anything is saved.
        ProfileRecord edited = session.loaded.profiles[*index];
        const auto line = edit(edited, scope);
        if (!line)
            return Fail(line.error() + "; nothing was changed");
        ProfileList profiles = session.loaded.profiles;
        profiles[*index] = edited;
        if (Status saved = session.store.SaveProfiles(profiles); !saved)
            return Fail(saved.error());
        Say(*line);
        return 0;
    });
}

} // namespace mousectl
