// How a run ends: the process's exit status, each named once.
#pragma once

// A completed run, a run stopped by the dialogue, the command line or its
// set-up before any data was converted, a run whose outputs (or the
// console) are incomplete, and a completed run whose data drew a warning
// (so that a batch can tell it from a clean one). Where several hold, the
// higher rank wins: stopped, then output failed, then warned.
inline constexpr int exit_completed = 0;
inline constexpr int exit_stopped = 1;
inline constexpr int exit_output_failed = 2;
inline constexpr int exit_warned = 3;
