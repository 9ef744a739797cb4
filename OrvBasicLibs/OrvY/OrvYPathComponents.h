// A wide path text split into a root, directory components and a last element, with "." and ".."
// components removed on request, and the directory text rebuilt from them. The thumbnail server
// compares folders with it and the parent-directory text of OrvYGetParentDirText is built with it.
//
// Native texts only: "/" separates, a component "/" alone stands for the root directory, and there
// is no drive letter or share name, so the root stays empty. A text is read whole, its last element
// included; one trailing "/" is not read (the text names a directory whose name is the last
// element). Characters are kept exactly as given.
#pragma once

#include "platform/CStringW.h"
#include "platform/WinTypes.h"

#include <string>
#include <vector>

class OrvYPathComponents {
 public:
  // Parses a text (null or empty: nothing), then normalises when asked.
  OrvYPathComponents(const WCHAR* path, bool normalise);
  OrvYPathComponents(const OrvYPathComponents& other);
  OrvYPathComponents& operator=(const OrvYPathComponents& other);

  // Parses a text onto the parts (an absolute text starts again from the root), then normalises
  // when asked. True; the parts are restored when a parse fails.
  bool Append(const WCHAR* path, bool normalise);
  // The root and the first n components (all for n below 0 or not less than their number); the
  // last element is never part of it.
  CStringW GetDirectory(int n);
  // The last element, or null when it is empty.
  const WCHAR* GetFileName() const;

  std::u16string m_root;
  std::vector<std::u16string> m_components;  // each ends with "/"; "/" alone is the root directory
  std::u16string m_last;
  std::u16string m_work;

 private:
  bool Parse(const std::u16string& text);
  void Normalise();
};
