/*
 * Applies the settings in order: the pool must stop expiring idle threads before the empty task
 * starts its single thread.
 */
#include "platform/application/process_settings.h"

#include <QThreadPool>

#include <malloc.h>

#include <csignal>

void IgnoreSigxfszAndHoldOneArenaAndOnePoolThread() {
  std::signal(SIGXFSZ, SIG_IGN);
  mallopt(M_ARENA_MAX, 1);
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setExpiryTimeout(-1);
  pool->setMaxThreadCount(1);
  pool->start([] {});
}
