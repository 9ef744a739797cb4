// Links of an object that stands in an intrusive list. A free element is linked to itself and has
// no list; destroying an element does not unlink it (its list unlinks before it deletes).
#pragma once

class OrvZList;

class OrvZListElement {
 public:
  OrvZListElement() : m_pNext(this), m_pPrev(this), m_pList(nullptr) {}
  virtual ~OrvZListElement() = default;
  OrvZListElement(const OrvZListElement&) : OrvZListElement() {}  // a copy is a new, free element
  OrvZListElement& operator=(const OrvZListElement&) { return *this; }  // links stay with the object

  void SetList(OrvZList* list) { m_pList = list; }
  OrvZList* GetList() const { return m_pList; }
  OrvZListElement* GetPrev() const { return m_pPrev; }
  bool IsFree() const { return m_pNext == this && m_pPrev == this && m_pList == nullptr; }

  // Splices `element` in behind this one.
  void InsertAfter(OrvZListElement* element) {
    m_pNext->m_pPrev = element;
    element->m_pNext = m_pNext;
    m_pNext = element;
    element->m_pPrev = this;
  }

  // Takes this element off its ring and makes it free.
  void Unlink() {
    m_pPrev->m_pNext = m_pNext;
    m_pNext->m_pPrev = m_pPrev;
    m_pNext = this;
    m_pPrev = this;
    m_pList = nullptr;
  }

  OrvZListElement* m_pNext;
  OrvZListElement* m_pPrev;
  OrvZList* m_pList;
};
