/* What the fixture devices let a test see: how often each window event
 * (and init) reached them with its last arguments, through their export
 * FixtureSeen; and, once they are unloaded, a line each in the current
 * directory's unload log written by their exit hook. */
#ifndef DEVICE_FIXTURE_RECORD_H
#define DEVICE_FIXTURE_RECORD_H

#include <stdint.h>

#define FIXTURE_INIT 7 /* after the window events */
#define FIXTURE_COUNTS 8
#define FIXTURE_UNLOAD_LOG "unloaded.txt"

typedef struct FixtureRecord {
  int count[FIXTURE_COUNTS];
  int32_t lastA[FIXTURE_COUNTS];
  int32_t lastB[FIXTURE_COUNTS];
} FixtureRecord;

typedef const FixtureRecord* (*FixtureSeenFn)(void);

#endif
