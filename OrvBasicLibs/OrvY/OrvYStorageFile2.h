// A file storage that can give its file up while it is open. It owns an OrvYStorageFile that does
// the file work and, while open, registers with the file-access lock of the file, through which the
// application tracks who uses an image file. When another part of the application needs the file to
// itself, the lock asks every registered user to give it up: this storage then closes its inner file
// but stays logically open, remembering mode and position, and its next operation reopens the file
// and goes on where it was. While the lock's stop flag is raised every operation first suspends the
// storage and fails instead of touching the file.
//
// Why it is shaped as it is:
// - A seek made while suspended is only recorded (the set marker) and a position asked then is
//   answered from what was saved, so callers that merely move around never reopen the file.
// - A storage opened for writing is reopened for reading and writing: opening for writing again
//   would empty the file and lose what was written before the suspension.
// - Close and Open end a suspension: a storage closed while suspended and opened again starts from a
//   clean state instead of "reopening" a file that is already open.
// - The access lock is recursive and taken before the inner storage's main lock. The registration
//   with the file-access lock is changed only after letting the access lock go, so neither side
//   holds its lock while waiting for the other.
//
// Refusal codes: 1 (Seek, SetSize, Read, Write, Flush, the 64-bit size operations, the opens) or -3
// (GetPosition, GetSize) while the stop flag is set; -1 for most operations on a closed storage.
#pragma once

#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYStorageFile.h"
#include "OrvBasicLibs/OrvZ/OrvZFileAccessElm.h"
#include "OrvBasicLibs/OrvZ/OrvZFileAccessLock.h"
#include "OrvBasicLibs/OrvZ/OrvZFileAccessObj.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageFile.h"

#include <cstdint>
#include <functional>
#include <memory>

class OrvYStorageFile2 : public OrvZStorageFile, public OrvZFileAccessObj {
 public:
  // `lock` and `label` may be null.
  OrvYStorageFile2(const OrvYPathSpecA& path, const OrvZObjContainer<OrvZFileAccessLock>* lock,
                   const OrvZString* label);
  ~OrvYStorageFile2() override;

  // ---- storage interface ----
  int32_t GetKind() override;  // KIND_WIN_FILE2
  int32_t Seek(int32_t offset, int32_t origin) override;
  int32_t GetPosition() override;
  int32_t SetSize(int32_t size) override;
  int32_t GetSize() override;
  int32_t Write(const void* data, int32_t* length) override;
  int32_t Read(void* buffer, int32_t* length) override;
  int32_t Flush() override;
  // Closes the inner file and keeps mode and position for a later reopen: the inner Close's status,
  // or -1 when there was nothing to suspend.
  int32_t Suspend() override;
  int32_t GetPath(OrvZString* path) override;
  // The inner storage's key (no lock, no reopen).
  int32_t GetCacheManKey(OrvZCacheManKey* key) override;

  // ---- file interface ----
  OrvZString GetPath() override;
  int32_t Create(int32_t mode) override;
  int32_t Open(int32_t mode) override;
  int32_t CreateOpen(int32_t mode) override;
  int32_t Close() override;
  int32_t SetSize64(int64_t size) override;
  int32_t GetSize64(int64_t* size) override;

  // ---- access object ----
  bool SuspendAccess() override;

  // A copy of the inner storage's path into *out.
  void GetPathSpec(OrvYPathSpecA* out) const;
  // The inner storage, for its read settings before Open.
  OrvYStorageFile& GetInner() { return *m_inner; }
  bool IsLogicallyOpen() const { return m_bOpen; }
  bool IsSuspended();
  // The text of this storage's current entry in the file-access lock; empty when not registered.
  OrvZString GetRegistrationText();

  bool m_bCloseWhenDestroyed = true;

 private:
  enum class OpenKind { OPEN, CREATE, CREATE_OPEN };
  int32_t OpenWith(OpenKind kind, int32_t mode);
  // Takes the access lock; false (the storage suspended, nothing locked) while the stop flag is set.
  bool LockAccess();
  // Lets the access lock go, then takes a failed reopen's entry out of the file-access lock (never
  // under the access lock: the lock may be calling this storage through that entry).
  void UnlockAccess();
  int32_t ReopenInternal(int32_t position);
  // A read or write through the inner storage with the file taken back first when it was given
  // up; *length is 0 whenever nothing was transferred.
  int32_t Transfer(int32_t* length, const std::function<int32_t()>& transfer);
  void ReleaseAccessElm();
  // The registration, emptied; called under the access lock.
  OrvZObjContainer<OrvZFileAccessElm> TakeRegistration();
  // Takes an entry out of the file-access lock; called without the access lock.
  void RemoveFromLock(const OrvZObjContainer<OrvZFileAccessElm>& registration);
  OrvZFileAccessLock* Lock() const;
  OrvZObjContainer<OrvZFileAccessElm> NewEntry(const char* operation) const;
  void EndSuspension();

  std::unique_ptr<OrvYStorageFile> m_inner;
  bool m_bHasMarker = false;
  int32_t m_lMarkerOffset = 0;
  int32_t m_lMarkerOrigin = 0;
  bool m_bOpen = false;
  int32_t m_lOpenMode = 0;
  bool m_bSuspended = false;
  int32_t m_lSavedPosition = -1;
  int32_t m_lError = 0;
  OrvZSemaphoreX m_accessLock;
  OrvZString m_label;
  bool m_bHasLabel = false;
  OrvZObjContainer<OrvZFileAccessLock> m_fileLock;
  OrvZObjContainer<OrvZFileAccessElm> m_registration;
  OrvZObjContainer<OrvZFileAccessElm> m_staleEntry;  // of a reopen that failed, to be removed
};
