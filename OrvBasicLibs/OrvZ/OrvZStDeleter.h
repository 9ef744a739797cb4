// The library's owning pointer: holds one object made with `new` and deletes it when the holder is
// destroyed or given another object. Used as a scope guard inside functions and as a member that
// owns a sub-object. A plain holder is never copied; the copying forms are in OrvZStDeleterEx.h.
//
// It owns the object exactly when it holds a non-null pointer. It has no lock: it is used under the
// rules of the object or scope that contains it.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZDebug4StDleter.h"

template <class T>
class OrvZStDeleter : public OrvZDebug4StDleter {
 public:
  OrvZStDeleter() = default;
  explicit OrvZStDeleter(T* object) : m_pObject(object), m_bOwns(object != nullptr) {}
  virtual ~OrvZStDeleter() { Clear(); }
  OrvZStDeleter(const OrvZStDeleter&) = delete;
  OrvZStDeleter& operator=(const OrvZStDeleter&) = delete;

  // Deletes the owned object and holds `object` instead (null: empty). Handing over the object
  // already held keeps it: deleting it first would leave the holder pointing at freed memory.
  void Attach(T* object) {
    if (object == m_pObject) return;
    Clear();
    m_pObject = object;
    m_bOwns = object != nullptr;
  }

  // The held pointer, unchecked.
  T* Get() const { return m_pObject; }
  T* operator->() const { return m_pObject; }

  T* m_pObject = nullptr;
  bool m_bOwns = false;

 protected:
  // Deletes the owned object; the holder ends empty and not owning.
  void Clear() {
    if (m_bOwns && m_pObject != nullptr) delete m_pObject;
    m_pObject = nullptr;
    m_bOwns = false;
  }
};
