// A cache of computed objects (look-up tables, curves, previews, scan results) for reuse, each filed
// under the 64-bit key of everything it was computed from. T is a shared object (derived from
// OrvZObjContents) with a default constructor.
//
// The entries form one list ordered by recency: a new entry, and one found by a lookup that asks to
// move it, goes to the top; the least recently used stands at the bottom, and an element limit is
// kept by deleting from the bottom. Entries hold their objects through containers, so handing an
// object out copies a reference and deleting an entry never destroys an object someone still holds.
//
// Busy entries: a thread that holds an object's lock (through an accessor) makes its entry busy for
// every other thread. Busy entries are neither deleted nor handed out with a lock; operations that
// meet one answer at once or poll with zero-length sleeps until it is free. This is how a thread that
// is still computing an object makes the others wait: SearchOrAdd creates the object locked, enters
// it, and hands the creator the lock; everyone else who asks for that key waits until the creator
// lets go. The manager is itself a shared object, so owners can share a cache.
//
// Locks, in this order: the creation lock (SearchOrAdd only, so that one key is created once), the
// manager lock (recursive: operations call one another under it), the list's cursor lock, then
// entry containers and objects, which are only ever tried once while the manager lock is held.
// Waiting loops hold no manager lock between their rounds, and taking a reference to an object
// (which needs the object's lock) is done only while a trial lock of it is held, so no operation
// waits for a busy object while it holds a manager lock. Entries are deleted (and with them, maybe,
// objects) after the deleting operation has let go of its own hold of the manager lock. Output
// containers are best passed empty: dropping an old object that another thread holds waits for it.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBase.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferAligned.h"
#include "OrvBasicLibs/OrvZ/OrvZCacheManElement.h"
#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZList.h"
#include "OrvBasicLibs/OrvZ/OrvZObjAccessor.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker2.h"

#include <cstdint>
#include <new>
#include <string>
#include <utility>

// Result codes of the cache manager besides 0 (done or found) and -1 (not found, empty, out of
// range, refused or out of memory).
inline constexpr int16_t ORVZ_CACHEMAN_BUSY = 1;
inline constexpr int16_t ORVZ_CACHEMAN_CREATED = 2;

template <class T>
class OrvZCacheMan : public OrvZObjContents {
 public:
  using Element = OrvZCacheManElement<T>;
  using Container = OrvZObjContainer<T>;

  // Empty and unlimited.
  OrvZCacheMan() = default;
  OrvZCacheMan(const OrvZCacheMan&) = delete;

  // Deletes every entry from the bottom, waiting for busy ones.
  ~OrvZCacheMan() override {
    while (DelBottom(false) == 0) {
    }
  }

  // --- the virtual operations, in this order --------------------------------------------------

  // SearchNoWait, repeated (with a zero-length sleep between rounds) while the key is found, noWait
  // is false and neither the container nor the accessor has obtained the object. 0 found, -1 not
  // found. At least one output or noWait is required: without them a found key would be polled
  // until its entry is gone, so such a call is refused (-1, reported as a failed check).
  virtual int16_t Search(const OrvZCacheManKey& key, Container* container, OrvZObjAccessor* accessor, bool noWait,
                         bool moveToTop, int32_t* index) {
    if (container == nullptr && accessor == nullptr && !noWait) {
      OrvZDebug::Assert(0, kSourceFile, 101, "Search without an output waits for ever", true, 0, nullptr,
                        FunctionName("Search").c_str());
      return -1;
    }
    for (;;) {
      const int16_t result = SearchNoWait(key, container, accessor, moveToTop, index);
      if (result != 0 || noWait) return result;
      if (container != nullptr && container->m_pContents.load(std::memory_order_relaxed) != nullptr) return result;
      if (accessor != nullptr && accessor->GetContents() != nullptr) return result;
      OrvZSleep(0);
    }
  }

  // Finds the entry that holds the accessor's object: 0 (its key into *key when given), -1 when none.
  virtual int16_t SearchContents(OrvZObjAccessor& accessor, int32_t* index, OrvZCacheManKey* key, bool moveToTop) {
    int16_t result = -1;
    OrvZObjContents* wanted = accessor.GetContents();
    if (wanted != nullptr) {
      OrvZSemaphoreXRecursiveLocker lock(&m_lock, 120, kSourceFile);
      int32_t found = -1;
      Element* element =
          Scan([wanted](Element& e) { return e.m_contents.m_pContents.load(std::memory_order_relaxed) == wanted; },
               moveToTop, &found);
      if (element != nullptr) {
        if (key != nullptr) *key = element->m_key;
        if (index != nullptr) *index = found;
        result = 0;
      }
    }
    Trim(true);
    return result;
  }

  // Reads the entry at `index` (0 is the top) without moving it or stamping it: its object into the
  // container, its key and its last use. -1 when the index is outside 0..count-1. A busy entry's
  // object is handed out once it is free (see ShareReference).
  virtual int16_t GetAt(Container* container, int32_t index, OrvZCacheManKey* key, uint64_t* lastUse) {
    for (;;) {
      {
        OrvZSemaphoreXRecursiveLocker lock(&m_lock, 140, kSourceFile);
        if (index < 0 || index >= m_elements.GetCount()) return -1;
        Element* element = static_cast<Element*>(m_elements.GetAt(index));
        if (element == nullptr) return -1;
        if (container == nullptr || ShareReference(*element, *container)) {
          if (key != nullptr) *key = element->m_key;
          if (lastUse != nullptr) *lastUse = element->m_lastUse;
          return 0;
        }
      }
      OrvZSleep(0);
    }
  }

  // Finds the key; its object goes into the container (a reference, whether or not the entry is
  // busy: a busy entry's object is handed out once it is free, see ShareReference). 0 found, -1 not.
  virtual int16_t SearchKey(const OrvZCacheManKey& key, Container* container, bool moveToTop, int32_t* index) {
    int16_t result = -1;
    for (;;) {
      bool busy = false;
      {
        OrvZSemaphoreXRecursiveLocker lock(&m_lock, 160, kSourceFile);
        int32_t found = -1;
        Element* element = Scan([&key](Element& e) { return e.m_key == key; }, moveToTop, &found);
        if (element != nullptr) {
          busy = container != nullptr && !ShareReference(*element, *container);
          if (!busy) {
            if (index != nullptr) *index = found;
            result = 0;
          }
        }
      }
      if (!busy) break;
      OrvZSleep(0);
    }
    Trim(true);
    return result;
  }

  // The entry under `key` takes the new key's hash values: 0, or -1 when the key is not found.
  // Uniqueness is not tested; lookups find the upper of two entries with one key.
  virtual int16_t ChangeKey(const OrvZCacheManKey& key, const OrvZCacheManKey& newKey) {
    OrvZSemaphoreXRecursiveLocker lock(&m_lock, 180, kSourceFile);
    const int32_t found = FindIndex(key);
    if (found < 0) return -1;
    Element* element = static_cast<Element*>(m_elements.GetAt(found));
    element->m_key.m_key1.m_ulKey = newKey.m_key1.m_ulKey;
    element->m_key.m_key2.m_ulKey = newKey.m_key2.m_ulKey;
    return 0;
  }

  // Enters the container's object at the top under `key`, after removing any entry under the same
  // key (waiting while that one is busy), then trims without waiting. 0, or -1 when the entry
  // cannot be allocated or the container holds no object (an entry without one could never be
  // deleted).
  virtual int16_t Add(const OrvZCacheManKey& key, Container contents) {
    if (contents.m_pContents.load(std::memory_order_relaxed) == nullptr) return -1;
    while (DelNoWait(key) == ORVZ_CACHEMAN_BUSY) OrvZSleep(0);
    // Built before the manager lock is taken: taking the reference may wait for the object's lock.
    Element* element = new Element(key, contents);
    int16_t result = -1;
    if (element != nullptr) {
      OrvZSemaphoreXRecursiveLocker lock(&m_lock, 200, kSourceFile);
      element->m_lastUse = OrvZBase::GetTickCount();
      m_elements.AddHead(element);
      result = 0;
    }
    Trim(true);
    return result;
  }

  // Hook for caches that also store objects elsewhere (on disk); nothing here.
  virtual int16_t SaveContents(OrvZObjAccessor& /*accessor*/) { return 0; }

  // --- lookups, deletion, limits ---------------------------------------------------------------

  // One lookup of `key`: 0 found, -1 not found, then a trim without waiting. Unless the entry is
  // busy, the container receives a reference to the object and the accessor a single-attempt lock
  // of it (of the caller's container when one is given, else of the entry's own); a busy entry
  // answers 0 with an empty accessor and the container unchanged.
  int16_t SearchNoWait(const OrvZCacheManKey& key, Container* container, OrvZObjAccessor* accessor, bool moveToTop,
                       int32_t* index) {
    int16_t result = -1;
    {
      OrvZSemaphoreXRecursiveLocker lock(&m_lock, 220, kSourceFile);
      int32_t found = -1;
      Element* element = Scan([&key](Element& e) { return e.m_key == key; }, moveToTop, &found);
      if (element != nullptr) {
        result = 0;
        if (container != nullptr) {
          OrvZObjAccessor trial(&element->m_contents, true);
          if (trial.GetContents() == nullptr) {
            if (accessor != nullptr) accessor->Reset();
          } else {
            // Copied while the trial lock is held, so the reference never waits for the object.
            *container = element->m_contents;
            trial.Reset();
            OrvZObjAccessor second(container, true);
            if (accessor != nullptr) *accessor = std::move(second);
          }
        } else if (accessor != nullptr) {
          *accessor = OrvZObjAccessor(&element->m_contents, true);
        }
        if (index != nullptr) *index = found;
      }
    }
    Trim(true);
    return result;
  }

  // One attempt to delete the entry under `key`: 0 deleted, 1 busy, -1 not found.
  int16_t DelNoWait(const OrvZCacheManKey& key) {
    Element* removed = nullptr;
    int16_t result = -1;
    {
      OrvZSemaphoreXRecursiveLocker lock(&m_lock, 240, kSourceFile);
      const int32_t found = FindIndex(key);
      Element* element = found >= 0 ? static_cast<Element*>(m_elements.GetAt(found)) : nullptr;
      if (element != nullptr) result = Unlink(element, found, "DelNoWait", removed);
    }
    delete removed;
    return result;
  }

  // One attempt to delete the bottom entry: 0 deleted, 1 busy, -1 empty.
  int16_t DelBottomNoWait() {
    Element* removed = nullptr;
    int16_t result = -1;
    {
      OrvZSemaphoreXRecursiveLocker lock(&m_lock, 260, kSourceFile);
      const int32_t bottom = m_elements.GetCount() - 1;
      Element* element = bottom >= 0 ? static_cast<Element*>(m_elements.GetAt(bottom)) : nullptr;
      if (element != nullptr) result = Unlink(element, bottom, "DelBottomNoWait", removed);
    }
    delete removed;
    return result;
  }

  // Deletes the bottom entry: 0, or -1 when empty or (with noWait) busy; otherwise polls while busy.
  int16_t DelBottom(bool noWait) {
    for (;;) {
      const int16_t result = DelBottomNoWait();
      if (result != ORVZ_CACHEMAN_BUSY) return result;
      if (noWait) return -1;
      OrvZSleep(0);
    }
  }

  // Deletes bottom entries while there are more than the limit. Without waiting, a busy bottom entry
  // ends the trim (the entries above it are not considered) and a later operation trims again.
  void Trim(bool noWait) {
    for (;;) {
      bool over;
      {
        OrvZSemaphoreXRecursiveLocker lock(&m_lock, 280, kSourceFile);
        over = m_elements.GetCount() > m_lMaxCount;
      }
      if (!over || DelBottom(noWait) != 0) return;
    }
  }

  int32_t GetCount() {
    OrvZSemaphoreXRecursiveLocker lock(&m_lock, 290, kSourceFile);
    return m_elements.GetCount();
  }

  // Sets the element limit and trims to it, waiting for busy entries: 0, or -1 (and no change) for a
  // count of 0 or less.
  int16_t SetMaxCount(int32_t count) {
    if (count <= 0) return -1;
    {
      OrvZSemaphoreXRecursiveLocker lock(&m_lock, 300, kSourceFile);
      m_lMaxCount = count;
    }
    Trim(false);
    return 0;
  }

  // Finds the key (as Search does) or creates the object: 0 found, 2 created, or the failure (-1).
  // A new object is created with T's default constructor, put into `container` and, when an
  // accessor is given, locked into it before it is entered under the key: no other thread obtains
  // it through a lookup until the caller, who computes it, lets the accessor go. (Without an
  // accessor the object is entered unlocked.) Callers are serialised by the creation lock, so one
  // key is created once; later callers wait in Search, holding that lock, until the creator is done,
  // or with noWait answer 0 with nothing obtained. When the object cannot be entered the failure is
  // answered, the accessor is empty and the container still holds the object.
  int16_t SearchOrAdd(const OrvZCacheManKey& key, Container& container, OrvZObjAccessor* accessor, bool noWait,
                      bool moveToTop) {
    OrvZSemaphoreXRecursiveLocker creation(&m_creationLock, 320, kSourceFile);
    const int16_t found = Search(key, &container, accessor, noWait, moveToTop, nullptr);
    if (found == 0) return 0;
    T* object = NewObject();
    if (object == nullptr) return found;
    container.SetContents(object, static_cast<uint32_t>(sizeof(T)));
    if (accessor != nullptr) *accessor = OrvZObjAccessor(&container, false);
    const int16_t added = Add(key, container);
    if (added != 0) {
      if (accessor != nullptr) accessor->Reset();
      return added;
    }
    return ORVZ_CACHEMAN_CREATED;
  }

  // Becomes a copy of `other`: its limit and its entries in the same order, with the same keys and
  // use times, sharing the objects. This manager is emptied first, before the other's lock is
  // taken, so a busy entry here is waited for with no manager lock held. The copy is taken under
  // both locks; a busy entry of the other manager makes it start again after a zero-length sleep
  // rather than wait with both locks held. An entry that cannot be allocated is left out. No trim.
  OrvZCacheMan& operator=(const OrvZCacheMan& other) {
    if (this == &other) return *this;
    for (;;) {
      while (DelBottom(false) == 0) {
      }
      {
        OrvZSemaphoreXRecursiveLocker2 both(&m_lock, &other.m_lock, 340, kSourceFile);
        // Another thread may have added entries since this manager was emptied.
        if (m_elements.GetCount() == 0 && CopyEntries(other)) {
          m_lMaxCount = other.m_lMaxCount;
          return *this;
        }
      }
      OrvZSleep(0);
    }
  }

  int32_t m_lMaxCount = 0x7FFFFFFF;  // element limit; there is no limit in bytes
  mutable OrvZList m_elements;       // of Element; index 0 is the top
  mutable OrvZSemaphoreX m_lock;     // the manager lock, always taken recursively
  OrvZSemaphoreX m_creationLock;     // serialises SearchOrAdd

 private:
  static constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZCacheMan.h";

  // The diagnostic name of an operation: "OrvZCacheMan<class T>::Operation".
  static std::string FunctionName(const char* operation) {
    return "OrvZCacheMan<class " + OrvZBufferElementName<T>::Get() + ">::" + operation;
  }

  static T* NewObject() {
    try {
      return new T;  // null from a class allocator that does not throw
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }

  // The element scan of the lookups, under the manager lock: the first entry from the top that
  // `match` accepts. With moveToTop it is stamped with the current time and moved to the top (index
  // 0). Null when none matches.
  template <class Match>
  Element* Scan(Match match, bool moveToTop, int32_t* index) {
    const int32_t count = m_elements.GetCount();
    for (int32_t i = 0; i < count; ++i) {
      Element* element = static_cast<Element*>(m_elements.GetAt(i));
      if (element == nullptr || !match(*element)) continue;
      if (moveToTop) {
        element->m_lastUse = OrvZBase::GetTickCount();
        if (i > 0) {
          m_elements.DetachAt(i);
          m_elements.AddHead(element);
          i = 0;
        }
      }
      *index = i;
      return element;
    }
    return nullptr;
  }

  // Index of the first entry under `key`, -1 when none; no move, no trim. Under the manager lock.
  int32_t FindIndex(const OrvZCacheManKey& key) {
    int32_t found = -1;
    Scan([&key](Element& e) { return e.m_key == key; }, false, &found);
    return found;
  }

  // The busy test and the unlinking of a deletion, under the manager lock: 1 when another thread
  // holds the entry's container or object; otherwise the entry at `index` is unlinked into
  // `removed` (deleted by the caller once the manager lock is let go) and the answer is 0.
  int16_t Unlink(Element* element, int32_t index, const char* operation, Element*& removed) {
    OrvZObjAccessor trial(&element->m_contents, true);
    if (trial.GetContents() == nullptr) return ORVZ_CACHEMAN_BUSY;
    removed = static_cast<Element*>(m_elements.DetachAt(index));
    trial.Reset();
    if (removed != element) {
      OrvZDebug::Assert(0, kSourceFile, 360, nullptr, true, 0, nullptr, FunctionName(operation).c_str());
    }
    return 0;
  }

  // Puts a reference to the entry's object into `container`, under the manager lock. Taking a
  // reference needs the object's lock; so it is taken only while a trial lock of the entry is held,
  // and false (try again without the manager lock) when another thread holds the entry. Waiting
  // here for the object would hold up the whole cache, and deadlock with a holder that uses it.
  static bool ShareReference(Element& element, Container& container) {
    OrvZObjAccessor trial(&element.m_contents, true);
    if (trial.GetContents() == nullptr) return false;
    container = element.m_contents;
    return true;
  }

  // Appends copies of the other manager's entries under both manager locks: true when done, false
  // when an entry was busy (the copies made so far stay, and are deleted by the next round).
  bool CopyEntries(const OrvZCacheMan& other) {
    const int32_t count = other.m_elements.GetCount();
    for (int32_t i = 0; i < count; ++i) {
      Element* source = static_cast<Element*>(other.m_elements.GetAt(i));
      if (source == nullptr) continue;
      OrvZObjAccessor trial(&source->m_contents, true);
      if (trial.GetContents() == nullptr) return false;
      Element* copy = new Element(source->m_key, source->m_contents);
      if (copy == nullptr) continue;
      copy->m_lastUse = source->m_lastUse;
      m_elements.AddTail(copy);
    }
    return true;
  }
};
