// Copyable forms of the owning pointer. A copy always owns a fresh object; the forms differ only in
// how that object is made:
//   OrvZStDeleterEx   value copy: a default-constructed T, then assigned from the source object;
//   OrvZStDeleterEx2  T's copy constructor;
//   OrvZStDeleterEx3  the source object's own Clone(), so a copy keeps the object's dynamic type.
//                     T must declare `virtual T* Clone() const` (null when memory is short).
// A copy that cannot be allocated leaves the holder empty; memory shortage is never an exception.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZStDeleter.h"

#include <new>

template <class T>
class OrvZStDeleterExBase : public OrvZStDeleter<T> {
 public:
  using OrvZStDeleter<T>::OrvZStDeleter;
  OrvZStDeleterExBase() = default;

 protected:
  // Copy assignment of the copying forms: drops the owned object, then holds `makeCopy(source)` when
  // the source holds one. Assigning a holder to itself keeps its object.
  template <class MakeCopy>
  void AssignCopy(const OrvZStDeleterExBase& source, MakeCopy makeCopy) {
    if (&source == this) return;
    this->Clear();
    if (source.m_pObject != nullptr) this->Attach(makeCopy(*source.m_pObject));
  }
};

template <class T>
class OrvZStDeleterEx : public OrvZStDeleterExBase<T> {
 public:
  OrvZStDeleterEx() = default;
  // Holds a copy of `*object` (nothing when null); the caller keeps `object`.
  explicit OrvZStDeleterEx(const T* object) {
    if (object != nullptr) this->Attach(Copy(*object));
  }
  OrvZStDeleterEx(const OrvZStDeleterEx& other) : OrvZStDeleterEx(other.m_pObject) {}
  OrvZStDeleterEx& operator=(const OrvZStDeleterEx& other) {
    this->AssignCopy(other, &Copy);
    return *this;
  }

 private:
  static T* Copy(const T& source) {
    T* copy = new (std::nothrow) T();
    if (copy != nullptr) *copy = source;
    return copy;
  }
};

template <class T>
class OrvZStDeleterEx2 : public OrvZStDeleterExBase<T> {
 public:
  OrvZStDeleterEx2() = default;
  explicit OrvZStDeleterEx2(T* object) : OrvZStDeleterExBase<T>(object) {}
  OrvZStDeleterEx2(const OrvZStDeleterEx2& other) : OrvZStDeleterExBase<T>() {
    if (other.m_pObject != nullptr) this->Attach(Copy(*other.m_pObject));
  }
  OrvZStDeleterEx2& operator=(const OrvZStDeleterEx2& other) {
    this->AssignCopy(other, &Copy);
    return *this;
  }

 private:
  static T* Copy(const T& source) { return new (std::nothrow) T(source); }
};

template <class T>
class OrvZStDeleterEx3 : public OrvZStDeleterExBase<T> {
 public:
  OrvZStDeleterEx3() = default;
  explicit OrvZStDeleterEx3(T* object) : OrvZStDeleterExBase<T>(object) {}
  OrvZStDeleterEx3(const OrvZStDeleterEx3& other) : OrvZStDeleterExBase<T>() {
    if (other.m_pObject != nullptr) this->Attach(Copy(*other.m_pObject));
  }
  OrvZStDeleterEx3& operator=(const OrvZStDeleterEx3& other) {
    this->AssignCopy(other, &Copy);
    return *this;
  }

 private:
  static T* Copy(const T& source) { return source.Clone(); }
};
