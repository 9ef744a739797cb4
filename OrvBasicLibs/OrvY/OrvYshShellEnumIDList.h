// Wrapper of a shell enumeration (IEnumIDList): the children of one directory in the order the
// directory gives them, "." and ".." never, filtered by the enumeration flags (folders,
// non-folders, hidden dot-names). A child whose name is no valid UTF-8 cannot be an item: it is
// skipped, and the first such name of an enumeration is logged in the trace ring.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYshBase.h"

class OrvYshShellItemIDList;

class OrvYshShellEnumIDList : public OrvYshBase {
 public:
  // Takes over one reference of an enumeration object.
  explicit OrvYshShellEnumIDList(OrvYshUnknown* object);

  // The next child: a one-item list without `parent`, a copy of `parent` with the item appended
  // with one; null at the end.
  OrvYshShellItemIDList* Next(const OrvYshShellItemIDList* parent);
};
