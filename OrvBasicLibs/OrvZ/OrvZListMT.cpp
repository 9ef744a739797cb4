#include "OrvBasicLibs/OrvZ/OrvZListMT.h"

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"

// Every member takes the list lock with no time-out and records no holder line or file.

OrvZListMT::OrvZListMT() = default;

OrvZListMT::~OrvZListMT() = default;

int32_t OrvZListMT::GetCount() const {
  OrvZSemaphoreXLocker locker(&m_listLock, 0, nullptr);
  return OrvZList::GetCount();
}

OrvZListElement* OrvZListMT::GetAt(int32_t index) {
  OrvZSemaphoreXLocker locker(&m_listLock, 0, nullptr);
  return OrvZList::GetAt(index);
}

OrvZListElement* OrvZListMT::GetHead() const {
  OrvZSemaphoreXLocker locker(&m_listLock, 0, nullptr);
  return OrvZList::GetHead();
}

int16_t OrvZListMT::InsertAt(OrvZListElement* element, int32_t index) {
  OrvZSemaphoreXLocker locker(&m_listLock, 0, nullptr);
  return OrvZList::InsertAt(element, index);
}

OrvZListElement* OrvZListMT::RemoveAt(int32_t index) {
  OrvZSemaphoreXLocker locker(&m_listLock, 0, nullptr);
  return DetachAt(index);
}

void OrvZListMT::AddHead(OrvZListElement* element) {
  OrvZSemaphoreXLocker locker(&m_listLock, 0, nullptr);
  OrvZList::AddHead(element);
}

void OrvZListMT::AddTail(OrvZListElement* element) {
  OrvZSemaphoreXLocker locker(&m_listLock, 0, nullptr);
  OrvZList::AddTail(element);
}

OrvZListElement* OrvZListMT::RemoveHead() {
  OrvZSemaphoreXLocker locker(&m_listLock, 0, nullptr);
  return OrvZList::RemoveHead();
}

OrvZListElement* OrvZListMT::Remove(OrvZListElement* element) {
  OrvZSemaphoreXLocker locker(&m_listLock, 0, nullptr);
  return OrvZList::Remove(element);
}

OrvZListElement* OrvZListMT::RemoveMember(OrvZListElement* element) {
  OrvZSemaphoreXLocker locker(&m_listLock, 0, nullptr);
  for (OrvZListElement* e = m_sentinel.m_pPrev; e != &m_sentinel; e = e->m_pPrev) {
    if (e == element) return OrvZList::Remove(element);
  }
  return nullptr;
}
