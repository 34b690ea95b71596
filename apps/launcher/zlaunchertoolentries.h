#pragma once

// The media library's tool entries the launcher offers: it fills the library's table of entrance
// creators before the media manager builds its groups. Main thread.
namespace ZLauncherToolEntries {

// Puts the creators of the tool entries into the library's table (once; a second call changes
// nothing).
void fill();

// The GUID of the digital clock's entry in the tools group, the same on every host.
extern const char *const ClockEntryGuid;

} // namespace ZLauncherToolEntries
