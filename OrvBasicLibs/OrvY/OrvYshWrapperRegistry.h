// The process-wide table that maps an interface identifier to the wrapper class for it, so that
// OrvYshBase::QueryWrapper can hand out a typed wrapper. The link and persist-file wrappers are
// registered once per process (guarded, so that two threads cannot register together) before the
// first link is loaded; afterwards the table is only read.
#pragma once

#include "platform/Guid.h"

class OrvYshBase;
class OrvYshUnknown;

class OrvYshWrapperRegistry {
 public:
  // Wraps an object (taking over its reference); null when it cannot.
  using Factory = OrvYshBase* (*)(OrvYshUnknown* object);

  // Adds an entry; an identifier already present keeps its factory.
  static void Register(const IID& iid, Factory factory);
  // The factory's wrapper for the first entry of `iid`, or null when there is none.
  static OrvYshBase* Wrap(const IID& iid, OrvYshUnknown* object);
  // Registers the link and persist-file wrappers, once per process.
  static void RegisterStandardWrappers();
};
