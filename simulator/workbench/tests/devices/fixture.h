/* The recording side of the fixture devices. */
#ifndef DEVICE_FIXTURE_H
#define DEVICE_FIXTURE_H

#include <stdio.h>

#include "device_plugin.h"
#include "fixture_record.h"

/* Static in a header, so each source file that includes it records into a copy of its own. */
static FixtureRecord Record;

/* The index is not checked: what must lie in 0 to 7. */
static inline void Note(int what, int32_t a, int32_t b) {
  ++Record.count[what];
  Record.lastA[what] = a;
  Record.lastB[what] = b;
}

static inline void NoteUnload(const char* who) {
  FILE* log = fopen(FIXTURE_UNLOAD_LOG, "a");
  if (!log) return;
  fprintf(log, "%s\n", who);
  fclose(log);
}

DEVICE_EXPORT const FixtureRecord* FixtureSeen(void) { return &Record; }

#endif
