// The thread pool for jobs that use the desktop shell: its workers initialise COM as a
// single-threaded apartment, which shell calls require, around their whole loop. Created by
// OrvYBeginShellThreadService (OrvYThreadServiceSlots.h).
#pragma once

#include "OrvBasicLibs/OrvY/OrvYThreadService.h"

class OrvYThreadServiceWithWindowsShell : public OrvYThreadService {
 public:
  OrvYThreadServiceWithWindowsShell();
  // Stops the pool while this class's loop still exists.
  ~OrvYThreadServiceWithWindowsShell() override;

  // Runs the pool's loop only when COM could be initialised for the worker (S_OK), and
  // uninitialises it afterwards.
  void WorkerLoop(WorkerThread* worker) override;
};
