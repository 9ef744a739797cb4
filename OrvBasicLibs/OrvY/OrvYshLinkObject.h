// The stand-in of a shell link object: a symbolic link, standing for both the link interface and
// the persist-file interface through which a link is loaded. Loading reads the link; its target
// is kept as an absolute path (a relative target is taken from the link's folder).
#pragma once

#include "OrvBasicLibs/OrvY/OrvYshUnknown.h"

#include <string>

class OrvYshLinkObject : public OrvYshUnknown {
 public:
  OrvYshLinkObject() = default;

  // Reads the symbolic link at the absolute native path; false when it is none (or cannot be
  // read), which leaves the object unloaded.
  bool Load(const std::string& linkPath);

  bool m_loaded = false;
  std::string m_target;  // absolute native path of the target

 protected:
  ~OrvYshLinkObject() override;
  bool Supports(const IID& iid) const override;
};
