#include "OrvBasicLibs/OrvZ/OrvZStringList.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"

#include <new>

namespace {

constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZStringList";

}  // namespace

OrvZStringList::OrvZStringList() = default;

OrvZStringList::~OrvZStringList() { RemoveAll(); }

OrvZStringListElement* OrvZStringList::NewElement(const OrvZString& text) {
  return new (std::nothrow) OrvZStringListElement(text);
}

bool OrvZStringList::Add(const char* text) {
  const OrvZString copy(text, OrvZString::WHOLE_TEXT, OrvZString::CODEPAGE_DEFAULT);
  OrvZStringListElement* element = NewElement(copy);
  if (element == nullptr) return false;
  OrvZList::AddTail(element);
  return true;
}

OrvZString& OrvZStringList::GetAt(int32_t index) {
  OrvZListElement* element = OrvZList::GetAt(index);
  if (element != nullptr) return static_cast<OrvZStringListElement*>(element)->text;
  OrvZDebug::Assert(0, kSourceFile, __LINE__, "OrvZStringList::GetAt() : index out of range");
  thread_local OrvZString scratch;
  scratch.Empty();
  return scratch;
}

bool OrvZStringList::RemoveAt(int32_t index) { return OrvZList::RemoveAt(index) == 0; }

void OrvZStringList::RemoveAll() {
  while (m_lCount > 0) {
    OrvZListElement* tail = m_sentinel.m_pPrev;
    tail->Unlink();
    --m_lCount;
    if (m_lCachedIndex >= m_lCount) m_lCachedIndex = -1;
    delete tail;
  }
}

void OrvZStringList::AddCommaSeparated(const OrvZString& text) {
  OrvZString rest(text);
  int32_t p = 0;
  do {
    p = rest.Find(',');
    OrvZString item;
    if (p <= 0) {
      item = rest;
    } else {
      item = rest.Left(p);
      rest = rest.Mid(p + 1);
    }
    while (item.GetAt(0) == ' ') item = item.Mid(1);
    Add(item.GetString());
  } while (p > 0);
}
