#pragma once
// What a program sets for its whole process, first thing in main, before Qt
// starts (Qt's first warnings, or its first thread, may come before anything
// else), for the limits a lab may give its users:
// - SIGXFSZ is ignored, so a write past the file size limit (ulimit -f)
//   fails with EFBIG, which the writers report as a full disk, instead of
//   ending the process. Ignored signals stay ignored across exec: a program
//   started from here must be given the default back.
// - The C library keeps one malloc arena for every thread. An address-space
//   limit (ulimit -v) counts what is reserved, not what is used, and it
//   would reserve 64 MiB for each thread Qt starts (a file dialog starts
//   several), while the programs allocate almost all on one thread.
// - Qt's global pool, on whose threads Qt draws and converts large pictures
//   and waits for them, is held at one thread, started now while there is
//   room and kept: one it could not start later would leave that wait, and
//   the program, hanging.
void IgnoreSigxfszAndHoldOneArenaAndOnePoolThread();
