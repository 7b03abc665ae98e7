#pragma once
// How long a test waits for an event before it takes it as never coming:
// a guard against hanging, long enough for the sanitizers on a loaded
// machine, never a measure of speed.
inline constexpr int HANG_GUARD_MS = 60 * 1000;
