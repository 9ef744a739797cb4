// A timer that calls a member function of its owner object: the form the application's timers
// take. The member gets the timer and the user data given to Start.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYTimerBase.h"

template <class T>
class OrvYTimer : public OrvYTimerBase {
 public:
  using Member = void (T::*)(OrvYTimer<T>* timer, void* userData);

  OrvYTimer() = default;
  OrvYTimer(T* owner, Member member) : m_pObject(owner), m_pfnMember(member) {}
  // Closed here: a tick must not reach a timer whose derived part is gone.
  ~OrvYTimer() override { Close(); }

  // Sets the object and member the ticks call (before the timer is started).
  void SetOwner(T* owner, Member member) {
    m_pObject = owner;
    m_pfnMember = member;
  }

  void OnTimer() override {
    if (m_pObject != nullptr && m_pfnMember != nullptr) (m_pObject->*m_pfnMember)(this, m_pUserData);
  }

  T* m_pObject = nullptr;
  Member m_pfnMember = nullptr;
};
