// Threaded merge sort of an array of items (element pointers of a list, path objects). The array is
// split recursively into halves, small pieces are sorted by the quick sort, and sorted halves are
// merged; the pieces are spread over the process-wide thread service while the calling thread works
// along, so a sort uses as many processors as the service lends it and at the least the caller's.
//
// Pieces are shared objects (OrvZMergeSortElm) forming a tree. A piece is claimed by exactly one
// thread at a time: the thread that splits a piece goes on with the first half itself and lists
// both halves as pending; other threads (the caller and service jobs) claim pending pieces, oldest
// first, either to sort or split them or, once both halves are sorted, to merge them. A piece that
// ends passes that up: two sorted halves make their parent mergeable; failure and cancellation
// travel to the root and end the sort. The caller only ever waits on the root, and is woken when the
// root moves and whenever new pending work appears, so it never sleeps while there is work it could
// claim.
//
// Results: 0 sorted; 1 cancelled (the progress object's IsCancel said so); -1 when memory ran short
// or a piece failed in any thread; or the code the quick sort returned. Whatever the result, every
// job the sort started has been cancelled or has ended before Sort returns, and the array holds each
// item exactly once; only after 0 is it in order (OrvZList::MergeSort relinks the list only then).
//
// Merges keep the first half's item first among equal items; pieces sorted by the quick sort (those
// of fewer than twice the minimum piece) promise no order of equal items, so a minimum piece of 1
// makes the sort stable.
//
// Lock order: the sort lock before a piece lock; piece locks are taken one at a time, except that a
// piece's lock may be held while its parent's is taken (never the other way round).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZListElementTemplate.h"
#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZQuickSort.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZSortDefine.h"
#include "OrvBasicLibs/OrvZ/OrvZSortemaphoreContents.h"
#include "OrvBasicLibs/OrvZ/OrvZThreadService.h"
#include "OrvBasicLibs/OrvZ/OrvZThreadServiceJob.h"
#include "platform/Memory.h"
#include "platform/Threads.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class OrvZListElement;

template <class T>
class OrvZSort : public OrvZQuickSort, public OrvZSortDefine {
 public:
  // Order of two items: above 0 when `first` belongs after `second`.
  using CompareFunction = int (*)(const T* first, const T* second, void* userData);

  class OrvZMergeSortElm;
  using PieceHandle = OrvZObjContainer<OrvZMergeSortElm>;
  using JobHandle = OrvZThreadService::JobHandle;

  // One piece of the array: `m_lCount` items from `m_pItems`. Its lock guards the state, the links
  // and the wake-up bookkeeping; the items belong to whichever thread has claimed the piece.
  class OrvZMergeSortElm : public OrvZObjContents, public OrvZSortDefine {
   public:
    OrvZMergeSortElm(T* items, int32_t count) : m_pItems(items), m_lCount(count) {}
    ~OrvZMergeSortElm() override = default;

    static void* operator new(size_t bytes) noexcept { return platform::HeapAllocate(bytes); }
    static void operator delete(void* block) noexcept { platform::HeapFree(block); }

    // A new piece over `count` items at `items`, with its wake-up signal and (when given) its
    // parent, held by `out`; false when memory is short.
    static bool Create(T* items, int32_t count, const PieceHandle* parent, PieceHandle* out) {
      OrvZMergeSortElm* piece = new OrvZMergeSortElm(items, count);
      if (piece == nullptr) return false;
      OrvZSortemaphoreContents* signal = new OrvZSortemaphoreContents;
      if (signal == nullptr) {
        delete piece;
        return false;
      }
      piece->m_wakeUp.SetContents(signal, sizeof(OrvZSortemaphoreContents));
      if (parent != nullptr) piece->m_parent = *parent;
      out->SetContents(piece, sizeof(OrvZMergeSortElm));
      return true;
    }

    int32_t GetState() {
      OrvZSemaphoreXRecursiveLocker locker(&m_pieceLock, __LINE__, kHeaderFile);
      return m_lState;
    }

    // NEW becomes CLAIMED and HALVES_SORTED becomes MERGING: true. Any other state: false.
    bool TryClaim() {
      OrvZSemaphoreXRecursiveLocker locker(&m_pieceLock, __LINE__, kHeaderFile);
      if (m_lState == PIECE_NEW) {
        m_lState = PIECE_CLAIMED;
        return true;
      }
      if (m_lState == PIECE_HALVES_SORTED) {
        m_lState = PIECE_MERGING;
        return true;
      }
      return false;
    }

    // A final state drops the children; leaving SPLIT wakes a thread that waits for the piece.
    void SetState(int32_t state) {
      const OrvZObjContainer<OrvZSortemaphoreContents> wakeUp(m_wakeUp);  // outlives the piece
      PieceHandle first;
      PieceHandle second;
      bool signal = false;
      {
        OrvZSemaphoreXRecursiveLocker locker(&m_pieceLock, __LINE__, kHeaderFile);
        const int32_t old = m_lState;
        if (state == old) return;
        m_lState = state;
        if (IsFinalState(state)) {
          TakeOver(m_children[0], first);
          TakeOver(m_children[1], second);
        }
        if (old == PIECE_SPLIT && m_bWaiting) {
          m_bWaiting = false;
          signal = true;
        }
      }
      if (signal) SignalOf(wakeUp)->Unlock();
    }

    // Blocks while the piece is SPLIT and no wake-up came after the caller read `seenGeneration`
    // (GetWakeGeneration). Returns when the piece leaves SPLIT or Wake is called.
    void Wait(uint32_t seenGeneration) {
      const OrvZObjContainer<OrvZSortemaphoreContents> wakeUp(m_wakeUp);
      OrvZSortemaphoreContents* signal = SignalOf(wakeUp);
      {
        OrvZSemaphoreXRecursiveLocker locker(&m_pieceLock, __LINE__, kHeaderFile);
        // Only leaving SPLIT signals, so no other state is waited for.
        if (m_lState != PIECE_SPLIT || m_ulWakeGeneration != seenGeneration) return;
        signal->Lock(-1, __LINE__, kHeaderFile);  // free: every earlier wait gave it back
        m_bWaiting = true;
      }
      signal->Lock(-1, __LINE__, kHeaderFile);  // until SetState or Wake gives it back
      signal->Unlock();
    }

    // Tells a waiting thread to look again (new pending work, a job that ended).
    void Wake() {
      const OrvZObjContainer<OrvZSortemaphoreContents> wakeUp(m_wakeUp);
      bool signal = false;
      {
        OrvZSemaphoreXRecursiveLocker locker(&m_pieceLock, __LINE__, kHeaderFile);
        ++m_ulWakeGeneration;
        if (m_bWaiting) {
          m_bWaiting = false;
          signal = true;
        }
      }
      if (signal) SignalOf(wakeUp)->Unlock();
    }

    uint32_t GetWakeGeneration() {
      OrvZSemaphoreXRecursiveLocker locker(&m_pieceLock, __LINE__, kHeaderFile);
      return m_ulWakeGeneration;
    }

    // Called by the thread that is done with the piece. Two sorted halves make their SPLIT parent
    // mergeable (whichever half finishes second does it, and gets the parent in `madeMergeable`
    // when given); failure and cancellation pass to a parent that has not ended yet and on up to
    // the root. A piece that has ended lets go of its parent, sibling and children, so finished
    // parts of the tree are freed.
    void Finish(PieceHandle* madeMergeable) {
      PieceHandle parent;
      PieceHandle sibling;
      int32_t state;
      {
        OrvZSemaphoreXRecursiveLocker locker(&m_pieceLock, __LINE__, kHeaderFile);
        state = m_lState;
        if (!IsFinalState(state)) return;
        parent = m_parent;
        sibling = m_sibling;
      }
      OrvZMergeSortElm* up = PieceOf(parent);
      if (up != nullptr) {
        if (IsSortedState(state)) {
          OrvZMergeSortElm* other = PieceOf(sibling);
          if (other != nullptr && IsSortedState(other->GetState())) {
            OrvZSemaphoreXRecursiveLocker locker(&up->m_pieceLock, __LINE__, kHeaderFile);
            if (up->m_lState == PIECE_SPLIT) {
              up->SetState(PIECE_HALVES_SORTED);
              if (madeMergeable != nullptr) *madeMergeable = parent;
            }
          }
        } else {
          bool passed = false;
          {
            // A parent that has ended keeps its result: a failure is not turned into a cancel.
            OrvZSemaphoreXRecursiveLocker locker(&up->m_pieceLock, __LINE__, kHeaderFile);
            if (!IsFinalState(up->m_lState)) {
              up->SetState(state);
              passed = true;
            }
          }
          if (passed) up->Finish(nullptr);
        }
      }
      DropLinks();
    }

    // Lets go of the parent, sibling and children (outside the lock, as dropping may free pieces).
    void DropLinks() {
      PieceHandle parent;
      PieceHandle sibling;
      PieceHandle first;
      PieceHandle second;
      OrvZSemaphoreXRecursiveLocker locker(&m_pieceLock, __LINE__, kHeaderFile);
      TakeOver(m_parent, parent);
      TakeOver(m_sibling, sibling);
      TakeOver(m_children[0], first);
      TakeOver(m_children[1], second);
    }  // the locker goes first (declared last), then the references

    T* m_pItems;
    int32_t m_lCount;
    PieceHandle m_parent;       // the piece this one is a half of; empty for the root
    PieceHandle m_sibling;      // the other half of the same split
    PieceHandle m_children[2];  // first and second half once split
    OrvZSemaphoreX m_pieceLock;
    int32_t m_lState = PIECE_NEW;
    OrvZObjContainer<OrvZSortemaphoreContents> m_wakeUp;
    uint32_t m_ulWakeGeneration = 0;      // counts Wake calls
    bool m_bWaiting = false;              // a thread holds the wake-up signal and waits for its release
    OrvZListElement* m_pEntry = nullptr;  // its entry in the sort's lists (none for the root); sort lock

   private:
    static OrvZSortemaphoreContents* SignalOf(const OrvZObjContainer<OrvZSortemaphoreContents>& handle) {
      return static_cast<OrvZSortemaphoreContents*>(handle.m_pContents.load(std::memory_order_acquire));
    }
    // Moves `from`'s reference into `to` (empty before), leaving `from` empty.
    static void TakeOver(PieceHandle& from, PieceHandle& to) {
      to = from;
      from.SetContents(nullptr, 0);
    }
  };

  OrvZSort() = default;
  ~OrvZSort() override = default;
  OrvZSort(const OrvZSort&) = delete;
  OrvZSort& operator=(const OrvZSort&) = delete;

  // The compare function on the two items (0 without one); the quick sort of small pieces asks here.
  int Compare(const void* a, const void* b) override {
    return CompareItems(static_cast<const T*>(a), static_cast<const T*>(b));
  }

  // Sorts `count` items at `items` in place with the compare function. A piece of fewer than twice
  // `minPiece` items (at least 1) is not split. A split starts a service job only while fewer than
  // `maxThreads` jobs are listed (-1: no limit). `progress` (may be null) is asked IsCancel during
  // the sort. See the results above; -1 also for a negative count or missing items.
  int16_t Sort(T* items, int32_t count, int32_t minPiece, int32_t maxThreads, OrvZProgress* progress) {
    if (count < 0 || (items == nullptr && count > 0)) return -1;
    m_lMinPiece = minPiece < 1 ? 1 : minPiece;
    m_lMaxThreads = maxThreads;
    m_pProgress = progress;
    m_bAborted.store(false, std::memory_order_relaxed);
    m_bFinishing = false;
    // One reference for the whole sort: the jobs are inserted into and cancelled at the same
    // service, which cannot go away under them.
    m_service = m_bUseShellService ? OrvZThreadService::ShellService() : OrvZThreadService::DefaultService();

    PieceHandle root;
    if (!OrvZMergeSortElm::Create(items, count, nullptr, &root)) {
      m_service.SetContents(nullptr, 0);
      return -1;
    }
    m_root = root;
    OrvZMergeSortElm* top = PieceOf(root);
    top->TryClaim();
    int16_t result = MergeSortInternal(root);
    while (result == 0) {
      const int32_t state = top->GetState();
      if (state == PIECE_SPLIT) {
        const uint32_t generation = top->GetWakeGeneration();
        PieceHandle claimed;
        const Claim claim = ClaimPending(&claimed);
        if (claim == Claim::CLAIMED) {
          result = MergeSortInternal(claimed);
        } else if (claim == Claim::REFUSED) {
          // After a cancel or a failure nobody claims pieces any more, so the root may never
          // move again: waiting for it could last for ever.
          result = m_bAborted.load(std::memory_order_acquire) ? -1 : 1;
        } else {
          top->Wait(generation);
        }
      } else if (state == PIECE_HALVES_SORTED) {
        if (top->TryClaim()) {
          result = MergeSortInternal(root);
          break;
        }
      } else if (IsFinalState(state)) {
        break;
      } else {
        result = -1;  // only this thread claims the root: nothing else can move it
      }
    }

    WindDown();

    // A piece that failed or was cancelled in a job ends the root that way, whatever this thread's
    // own work gave.
    if (result == 0) {
      const int32_t state = top->GetState();
      if (state == PIECE_CANCELLED) {
        result = 1;
      } else if (!IsSortedState(state)) {
        result = -1;
      }
    }

    // Nobody works on the tree any more: undo the links between unfinished pieces, which hold each
    // other, so that every piece is freed. Every unfinished piece but the root is in one of the lists.
    for (OrvZListTemplate<PieceHandle>* list : {&m_pending, &m_working}) {
      for (OrvZListElement* e = list->GetHead(); e != nullptr && e != &list->m_sentinel; e = e->m_pNext) {
        OrvZMergeSortElm* piece = PieceOf(static_cast<PendingElement*>(e)->m_value);
        if (piece != nullptr) piece->DropLinks();
      }
      list->RemoveAll();
    }
    top->DropLinks();
    m_root.SetContents(nullptr, 0);
    m_service.SetContents(nullptr, 0);
    return result;
  }

  int32_t m_lMinPiece = -1;
  int32_t m_lMaxThreads = -1;
  OrvZProgress* m_pProgress = nullptr;
  CompareFunction m_pfnCompare = nullptr;
  void* m_pUserData = nullptr;          // handed to m_pfnCompare
  std::atomic<bool> m_bAborted{false};  // a quick sort failed: no piece is claimed any more
  bool m_bFinishing = false;            // guarded by the sort lock: no job is started any more
  bool m_bUseShellService = false;      // run the jobs on the shell-capable service
  OrvZSemaphoreX m_sortLock;            // guards the lists, the pieces' entries and the finishing flag
  OrvZListTemplate<JobHandle> m_jobs;   // jobs started for this sort, newest first
  // Pieces that wait for a thread to claim them (new halves, newest first, and mergeable pieces at
  // the oldest end). A piece that is claimed moves to the working list, and back when it becomes
  // mergeable, so a claim never walks past pieces that wait for their halves.
  OrvZListTemplate<PieceHandle> m_pending;
  // Pieces claimed by a thread or waiting for their halves; a piece leaves when it has ended.
  OrvZListTemplate<PieceHandle> m_working;

 private:
  using JobElement = OrvZListElementTemplate<JobHandle>;
  using PendingElement = OrvZListElementTemplate<PieceHandle>;

  enum class Claim { CLAIMED, NONE, REFUSED };

  static constexpr const char* kHeaderFile = "OrvBasicLibs/OrvZ/OrvZSort.h";

  static OrvZMergeSortElm* PieceOf(const PieceHandle& handle) {
    return static_cast<OrvZMergeSortElm*>(handle.m_pContents.load(std::memory_order_acquire));
  }
  static OrvZThreadServiceJob* JobOf(const JobHandle& handle) {
    return static_cast<OrvZThreadServiceJob*>(handle.m_pContents.load(std::memory_order_acquire));
  }

  int CompareItems(const T* a, const T* b) { return m_pfnCompare != nullptr ? m_pfnCompare(a, b, m_pUserData) : 0; }

  // Works on a piece this thread has claimed, and passes its end on (Finish). 0, or the result of
  // the quick sort, 1 for a cancel, -1 for a failure.
  int16_t MergeSortInternal(const PieceHandle& handle) {
    OrvZMergeSortElm* piece = PieceOf(handle);
    int16_t result = 0;
    const int32_t state = piece->GetState();
    if (state == PIECE_CLAIMED) {
      const int32_t n = piece->m_lCount;
      if (static_cast<int64_t>(n) < 2 * static_cast<int64_t>(m_lMinPiece)) {
        if (n < 2) {
          piece->SetState(PIECE_SORTED);
        } else {
          const int r = QuickSort(piece->m_pItems, n, static_cast<int32_t>(sizeof(T)), m_pProgress);
          if (r == RESULT_DONE) {
            piece->SetState(PIECE_SORTED);
          } else if (r == RESULT_STOPPED) {
            piece->SetState(PIECE_CANCELLED);
            result = 1;
          } else {
            piece->SetState(PIECE_FAILED);
            m_bAborted.store(true, std::memory_order_release);
            result = static_cast<int16_t>(r);
          }
        }
      } else {
        result = Split(handle, piece);
      }
    } else if (state == PIECE_MERGING) {
      result = Merge(piece);
    } else {
      piece->SetState(PIECE_FAILED);
      result = -1;
    }
    PieceHandle mergeable;
    piece->Finish(&mergeable);
    Settle(piece, mergeable);
    return result;
  }

  // Moves the list entries after a thread is done with `piece`: an ended piece leaves the lists, and
  // a parent that became mergeable waits at the oldest end of the pending list, to be merged next.
  void Settle(OrvZMergeSortElm* piece, const PieceHandle& mergeable) {
    OrvZMergeSortElm* parent = PieceOf(mergeable);
    OrvZListElement* ended = nullptr;
    {
      OrvZSemaphoreXLocker locker(&m_sortLock, __LINE__, kHeaderFile);
      if (piece->m_pEntry != nullptr && IsFinalState(piece->GetState())) {
        ended = piece->m_pEntry;
        ended->GetList()->Remove(ended);
        piece->m_pEntry = nullptr;
      }
      if (parent != nullptr && parent->m_pEntry != nullptr) {
        OrvZListElement* entry = parent->m_pEntry;
        entry->GetList()->Remove(entry);
        m_pending.OrvZList::AddTail(entry);
      }
    }
    delete ended;  // drops the list's reference; the caller still holds the piece
    if (parent != nullptr) WakeCaller();
  }

  // Splits a claimed piece, lists both halves, starts a job for them when the limits allow, and goes
  // on with the first half in this thread.
  int16_t Split(const PieceHandle& handle, OrvZMergeSortElm* piece) {
    const int32_t n = piece->m_lCount;
    const int32_t h = n / 2;
    PieceHandle first;
    PieceHandle second;
    // The list entries are made before anything is linked: a half that could not be listed would
    // never be claimed, and its parent would wait for ever.
    PendingElement* firstEntry = OrvZListTemplate<PieceHandle>::NewElement(PieceHandle());
    PendingElement* secondEntry = OrvZListTemplate<PieceHandle>::NewElement(PieceHandle());
    if (firstEntry == nullptr || secondEntry == nullptr ||
        !OrvZMergeSortElm::Create(piece->m_pItems, h, &handle, &first) ||
        !OrvZMergeSortElm::Create(piece->m_pItems + h, n - h, &handle, &second)) {
      delete firstEntry;
      delete secondEntry;
      piece->SetState(PIECE_FAILED);
      return -1;
    }
    {
      OrvZSemaphoreXRecursiveLocker locker(&piece->m_pieceLock, __LINE__, kHeaderFile);
      piece->SetState(PIECE_SPLIT);
      piece->m_children[0] = first;
      piece->m_children[1] = second;
    }
    // The halves are not shared yet: no other thread sees them before they are listed.
    PieceOf(first)->m_sibling = second;
    PieceOf(second)->m_sibling = first;
    PieceOf(first)->TryClaim();
    firstEntry->m_value = first;
    secondEntry->m_value = second;
    JobElement* jobEntry = OrvZListTemplate<JobHandle>::NewElement(JobHandle());  // none: no job
    {
      OrvZSemaphoreXLocker locker(&m_sortLock, __LINE__, kHeaderFile);
      RemoveFinishedJobs();
      // Listed even while the sort winds down, so that the wind-down finds every unfinished piece.
      m_pending.AddHead(secondEntry);
      PieceOf(second)->m_pEntry = secondEntry;
      m_working.AddHead(firstEntry);  // claimed by this thread already
      PieceOf(first)->m_pEntry = firstEntry;
      const int32_t jobs = m_jobs.GetCount();
      if (!m_bFinishing && jobEntry != nullptr && jobs < m_pending.GetCount() &&
          (m_lMaxThreads == -1 || jobs < m_lMaxThreads)) {
        StartJob(&jobEntry->m_value);
        if (OrvZThreadServiceJob* job = JobOf(jobEntry->m_value)) {
          job->m_name = "OrvZSort:MergeSortInternal()";
          m_jobs.AddHead(jobEntry);
          jobEntry = nullptr;
        }
      }
    }
    delete jobEntry;
    WakeCaller();
    return MergeSortInternal(first);
  }

  // Merges the two sorted halves of a piece claimed for merging through a buffer of its size. A
  // cancel stops before the items are touched.
  int16_t Merge(OrvZMergeSortElm* piece) {
    const int32_t n = piece->m_lCount;
    const int32_t h = n / 2;
    T* items = piece->m_pItems;
    OrvZBuffer<T> buffer;
    T* slots = buffer.Create(n);
    if (slots == nullptr) {
      piece->SetState(PIECE_FAILED);
      return -1;
    }
    int32_t i = 0;
    int32_t j = h;
    int32_t k = 0;
    while (i < h && j < n) {
      if (CompareItems(&items[i], &items[j]) > 0) {
        slots[k++] = items[j++];
      } else {
        slots[k++] = items[i++];
      }
      if (m_pProgress != nullptr && m_pProgress->IsCancel()) {
        piece->SetState(PIECE_CANCELLED);
        return 1;
      }
    }
    while (i < h) slots[k++] = items[i++];
    while (j < n) slots[k++] = items[j++];
    for (k = 0; k < n; ++k) items[k] = slots[k];
    piece->SetState(PIECE_MERGED);
    return 0;
  }

  // Claims the oldest pending piece, which moves to the working list. REFUSED after a failure or a
  // cancel.
  Claim ClaimPending(PieceHandle* out) {
    if (m_bAborted.load(std::memory_order_acquire)) return Claim::REFUSED;
    if (m_pProgress != nullptr && m_pProgress->IsCancel()) return Claim::REFUSED;
    OrvZSemaphoreXLocker locker(&m_sortLock, __LINE__, kHeaderFile);
    // Pending pieces are claimable (only claims change them); one that is not is set aside.
    while (OrvZListElement* e = m_pending.GetTail()) {
      const PieceHandle& handle = static_cast<PendingElement*>(e)->m_value;
      OrvZMergeSortElm* piece = PieceOf(handle);
      m_pending.Remove(e);
      if (piece == nullptr || IsFinalState(piece->GetState())) {
        if (piece != nullptr) piece->m_pEntry = nullptr;
        delete e;
        continue;
      }
      m_working.AddHead(e);
      if (piece->TryClaim()) {
        *out = handle;
        return Claim::CLAIMED;
      }
    }
    return Claim::NONE;
  }

  // Inserts a job running ThreadProcess4Sort into the chosen service: the service's result, -1
  // without a service.
  int16_t StartJob(JobHandle* out) {
    OrvZThreadService* service = static_cast<OrvZThreadService*>(m_service.m_pContents.load(std::memory_order_acquire));
    if (service == nullptr) return -1;
    return service->InsertJob(out, &OrvZSort::ThreadProcess4Sort, this, 0, 0, 0, -1);
  }

  // The body of every job: one pending piece (and the first halves below it), then hands on to a
  // fresh job.
  static int16_t ThreadProcess4Sort(void* context, int32_t /*value*/) {
    OrvZSort* sort = static_cast<OrvZSort*>(context);
    int16_t result = 0;
    {
      PieceHandle piece;
      if (sort->ClaimPending(&piece) == Claim::CLAIMED) {
        result = sort->MergeSortInternal(piece);
        piece.SetContents(nullptr, 0);
        if (result == 0) sort->HandOn();
      }
    }
    {
      OrvZSemaphoreXLocker locker(&sort->m_sortLock, __LINE__, kHeaderFile);
      sort->RemoveFinishedJobs();
    }
    // The caller may be waiting while work is left that no job will take (a refused job).
    sort->WakeCaller();
    return result;
  }

  void HandOn() {
    JobElement* jobEntry = OrvZListTemplate<JobHandle>::NewElement(JobHandle());
    if (jobEntry == nullptr) return;
    {
      OrvZSemaphoreXLocker locker(&m_sortLock, __LINE__, kHeaderFile);
      if (!m_bFinishing) {
        StartJob(&jobEntry->m_value);
        if (OrvZThreadServiceJob* job = JobOf(jobEntry->m_value)) {
          job->m_name = "OrvZSort:ThreadProcess4Sort()";
          m_jobs.AddHead(jobEntry);
          jobEntry = nullptr;
        }
      }
    }
    delete jobEntry;
  }

  // Drops the jobs that have ended from the job list; called with the sort lock held.
  void RemoveFinishedJobs() {
    OrvZListElement* e = m_jobs.GetTail();
    while (e != nullptr && e != &m_jobs.m_sentinel) {
      OrvZListElement* previous = e->GetPrev();
      OrvZThreadServiceJob* job = JobOf(static_cast<JobElement*>(e)->m_value);
      if (job == nullptr || job->HasEnded()) {
        m_jobs.Remove(e);
        delete e;
      }
      e = previous;
    }
  }

  void WakeCaller() {
    OrvZMergeSortElm* top = PieceOf(m_root);
    if (top != nullptr) top->Wake();
  }

  // Stops starting jobs, takes back those still queued and waits for those that started, so that
  // no job uses the sort or the items after Sort returns.
  void WindDown() {
    OrvZListTemplate<JobHandle> running;
    {
      OrvZSemaphoreXLocker locker(&m_sortLock, __LINE__, kHeaderFile);
      m_bFinishing = true;
      OrvZThreadService* service =
          static_cast<OrvZThreadService*>(m_service.m_pContents.load(std::memory_order_acquire));
      while (m_jobs.GetCount() > 0) {
        OrvZListElement* e = m_jobs.GetTail();
        m_jobs.Remove(e);
        const JobHandle& job = static_cast<JobElement*>(e)->m_value;
        if (service != nullptr && service->CancelJob(job) == 0) {
          delete e;
        } else {
          running.OrvZList::AddTail(e);  // relinked: keeping a job must not need memory
        }
      }
    }
    for (OrvZListElement* e = running.GetHead(); e != nullptr && e != &running.m_sentinel; e = e->m_pNext) {
      OrvZThreadServiceJob* job = JobOf(static_cast<JobElement*>(e)->m_value);
      if (job == nullptr) continue;
      // A job the service refused to take back is being taken from its queue right now.
      while (!job->IsStarted() && !job->IsCancelled()) SwitchToThread();
      job->WaitEnd();
    }
  }

  OrvZThreadService::ServiceHandle m_service;  // the service of this sort, held while it runs
  PieceHandle m_root;                          // set while the sort runs, for waking the caller
};

extern template class OrvZSort<OrvZListElement*>;
