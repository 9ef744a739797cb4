#include "OrvBasicLibs/OrvZ/OrvZList.h"

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZSort.h"

namespace {

OrvZListElement* Walk(OrvZListElement* from, int32_t steps, bool forward) {
  for (int32_t k = 0; k < steps; ++k) from = forward ? from->m_pNext : from->m_pPrev;
  return from;
}

// Puts `second` where `first` was and `first` where `second` was; `second` does not follow `first`.
void Exchange(OrvZListElement* first, OrvZListElement* second) {
  OrvZListElement* firstPrev = first->m_pPrev;
  OrvZListElement* firstNext = first->m_pNext;
  OrvZListElement* secondPrev = second->m_pPrev;
  OrvZListElement* secondNext = second->m_pNext;
  if (first == secondNext) {  // p second first q becomes p first second q
    secondPrev->m_pNext = first;
    first->m_pPrev = secondPrev;
    first->m_pNext = second;
    second->m_pPrev = first;
    second->m_pNext = firstNext;
    firstNext->m_pPrev = second;
    return;
  }
  firstPrev->m_pNext = second;
  firstNext->m_pPrev = second;
  second->m_pPrev = firstPrev;
  second->m_pNext = firstNext;
  secondPrev->m_pNext = first;
  secondNext->m_pPrev = first;
  first->m_pPrev = secondPrev;
  first->m_pNext = secondNext;
}

int CompareListItems(OrvZListElement* const* first, OrvZListElement* const* second, void* list) {
  return static_cast<OrvZList*>(list)->Compare(*first, *second);
}

// Sorts an array of the list's element pointers and relinks the list only when the sort succeeded.
int16_t SortList(OrvZList& list, int32_t minPiece, int32_t maxThreads, OrvZProgress* progress, bool onShellService) {
  const int32_t count = list.GetCount();
  OrvZBuffer<OrvZListElement*> buffer;
  OrvZListElement** items = buffer.Create(count);
  if (items == nullptr && count > 0) return -1;
  OrvZListElement* element = list.GetHead();
  for (int32_t k = 0; k < count; ++k, element = element->m_pNext) items[k] = element;
  OrvZSort<OrvZListElement*> sort;
  sort.m_pfnCompare = &CompareListItems;
  sort.m_pUserData = &list;
  sort.m_bUseShellService = onShellService;
  int16_t result = sort.Sort(items, count, minPiece, maxThreads, progress);
  if (result == 0) result = list.SetOrder(items, count);
  return result;
}

}  // namespace

OrvZList::OrvZList() = default;

OrvZList::~OrvZList() {
  if (m_bDeleteOnDestroy) RemoveAll();
}

int32_t OrvZList::Compare(OrvZListElement* /*first*/, OrvZListElement* /*second*/) { return 0; }

OrvZListElement* OrvZList::SearchAt(int32_t index) {
  const int32_t n = m_lCount;
  if (index < 0 || index >= n) return nullptr;
  OrvZSemaphoreXLocker lock(&m_cursorLock, 106, kModuleFile);
  const int32_t cached = m_lCachedIndex;
  OrvZListElement* found;
  if (cached < 0) {
    found = index < n / 2 ? Walk(&m_sentinel, index + 1, true) : Walk(&m_sentinel, n - index, false);
  } else if (index == cached) {
    return m_pCached;
  } else {
    const bool fromHead = index < n / 2;
    const int32_t endSteps = fromHead ? index : n - 1 - index;
    OrvZListElement* end = fromHead ? m_sentinel.m_pNext : m_sentinel.m_pPrev;
    if (endSteps == 0) return end;  // an end element: the cached position stays
    const int32_t cachedSteps = cached < index ? index - cached : cached - index;
    if (cachedSteps < endSteps) {
      found = Walk(m_pCached, cachedSteps, cached < index);
    } else {
      found = Walk(end, endSteps, fromHead);  // a tie goes to the end
    }
  }
  m_lCachedIndex = index;
  m_pCached = found;
  return found;
}

void OrvZList::AddTail(OrvZListElement* element) {
  element->m_pList = this;
  m_sentinel.m_pPrev->InsertAfter(element);
  ++m_lCount;
}

void OrvZList::AddHead(OrvZListElement* element) {
  element->m_pList = this;
  m_sentinel.InsertAfter(element);
  ++m_lCount;
  if (m_lCachedIndex >= 0) ++m_lCachedIndex;
}

int16_t OrvZList::InsertAt(OrvZListElement* element, int32_t index) {
  OrvZListElement* anchor = nullptr;
  if (index == 0) {
    anchor = &m_sentinel;
  } else {
    {
      OrvZSemaphoreXLocker lock(&m_cursorLock, 209, kHeaderFile);
      if (m_lCachedIndex >= 0) {
        if (index - 1 >= m_lCount) return ORVZ_LIST_INSERT_RANGE;
        if (index == m_lCachedIndex + 2) {
          m_lCachedIndex = index - 1;
          m_pCached = m_pCached->m_pNext;
          anchor = m_pCached;
        } else if (index == m_lCachedIndex + 1) {
          anchor = m_pCached;
        }
      }
    }
    if (anchor == nullptr) anchor = SearchAt(index - 1);
    if (anchor == nullptr) return ORVZ_LIST_INSERT_RANGE;
  }
  element->m_pList = this;
  anchor->InsertAfter(element);
  ++m_lCount;
  if (m_lCachedIndex >= index) ++m_lCachedIndex;
  return 0;
}

void OrvZList::UnlinkAt(OrvZListElement* element, int32_t index) {
  if (index == m_lCachedIndex) {
    // The cached position moves to the predecessor (none when the head goes).
    m_lCachedIndex = index - 1;
    m_pCached = element->m_pPrev;
  } else if (index < m_lCachedIndex) {
    --m_lCachedIndex;
  }
  element->Unlink();
  --m_lCount;
}

OrvZListElement* OrvZList::DetachAt(int32_t index) {
  OrvZListElement* element = GetAt(index);
  if (element != nullptr) UnlinkAt(element, index);
  return element;
}

int16_t OrvZList::RemoveAt(int32_t index) {
  OrvZListElement* element = DetachAt(index);
  if (element == nullptr) return ORVZ_LIST_REMOVE_RANGE;
  delete element;
  return 0;
}

OrvZListElement* OrvZList::Remove(OrvZListElement* element) {
  if (element == nullptr || element->m_pList != this) return nullptr;
  element->Unlink();
  --m_lCount;
  m_lCachedIndex = -1;
  return element;
}

OrvZListElement* OrvZList::RemoveHead() {
  if (m_lCount <= 0) return nullptr;
  OrvZListElement* head = m_sentinel.m_pNext;
  head->Unlink();
  --m_lCount;
  if (m_lCachedIndex > 0) {
    --m_lCachedIndex;
  } else {
    m_lCachedIndex = -1;
  }
  return head;
}

void OrvZList::RemoveAll() {
  const int32_t n = m_lCount;
  for (int32_t k = 0; k < n; ++k) delete RemoveHead();
  m_lCachedIndex = -1;
}

int16_t OrvZList::SetOrder(OrvZListElement* const* elements, int32_t count) {
  if (count != m_lCount) return -1;
  if (count == 0) {
    m_sentinel.m_pNext = &m_sentinel;
    m_sentinel.m_pPrev = &m_sentinel;
    m_lCachedIndex = -1;
    return 0;
  }
  OrvZListElement* previous = &m_sentinel;
  for (int32_t k = 0; k < count; ++k) {
    previous->m_pNext = elements[k];
    elements[k]->m_pPrev = previous;
    previous = elements[k];
  }
  previous->m_pNext = &m_sentinel;
  m_sentinel.m_pPrev = previous;
  m_lCachedIndex = 0;
  m_pCached = elements[0];
  return 0;
}

void OrvZList::Swap(int32_t first, int32_t second) {
  OrvZListElement* secondElement = GetAt(second);
  OrvZListElement* firstElement = GetAt(first);
  if (firstElement != nullptr && secondElement != nullptr && firstElement != secondElement) {
    if (firstElement->m_pNext == secondElement) {
      Exchange(secondElement, firstElement);
    } else {
      Exchange(firstElement, secondElement);
    }
  }
  m_lCachedIndex = -1;
}

int16_t OrvZList::MergeSort(int32_t minPiece, int32_t maxThreads, OrvZProgress* progress) {
  return SortList(*this, minPiece, maxThreads, progress, false);
}

int16_t OrvZList::MergeSortOnShellService(int32_t minPiece, int32_t maxThreads, OrvZProgress* progress) {
  return SortList(*this, minPiece, maxThreads, progress, true);
}
