#include "OrvBasicLibs/OrvY/OrvYStorageFile2.h"

#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"

#include <string>

namespace {
constexpr const char* kSourceFile = "OrvBasicLibs/OrvY/OrvYStorageFile2";

// The access lock for one scope, taken recursively.
class AccessScope {
 public:
  explicit AccessScope(OrvZSemaphoreX& lock) : m_lock(lock) { m_lock.LockRecursive(__LINE__, kSourceFile); }
  ~AccessScope() { m_lock.UnlockRecursive(); }
  AccessScope(const AccessScope&) = delete;
  AccessScope& operator=(const AccessScope&) = delete;

 private:
  OrvZSemaphoreX& m_lock;
};
}  // namespace

OrvYStorageFile2::OrvYStorageFile2(const OrvYPathSpecA& path, const OrvZObjContainer<OrvZFileAccessLock>* lock,
                                   const OrvZString* label)
    : OrvZStorageFile(OrvZString()), m_inner(std::make_unique<OrvYStorageFile>(path)) {
  if (lock != nullptr) m_fileLock = *lock;
  if (label != nullptr) {
    m_label = *label;
    m_bHasLabel = true;
  }
}

OrvYStorageFile2::~OrvYStorageFile2() {
  if (m_bOpen && m_bCloseWhenDestroyed) Close();
  ReleaseAccessElm();
}

int32_t OrvYStorageFile2::GetKind() { return KIND_WIN_FILE2; }

OrvZFileAccessLock* OrvYStorageFile2::Lock() const {
  return static_cast<OrvZFileAccessLock*>(m_fileLock.m_pContents.load(std::memory_order_acquire));
}

bool OrvYStorageFile2::LockAccess() {
  const OrvZObjContainer<OrvZFileAccessLock> holder(m_fileLock);
  auto* lock = static_cast<OrvZFileAccessLock*>(holder.m_pContents.load(std::memory_order_acquire));
  if (lock != nullptr && lock->IsCancel()) {
    Suspend();
    return false;
  }
  m_accessLock.LockRecursive(__LINE__, kSourceFile);
  return true;
}

void OrvYStorageFile2::UnlockAccess() {
  OrvZObjContainer<OrvZFileAccessElm> stale;
  stale = m_staleEntry;
  m_staleEntry = OrvZObjContainer<OrvZFileAccessElm>();
  m_accessLock.UnlockRecursive();
  OrvZFileAccessLock* lock = Lock();
  if (lock != nullptr && stale.m_pContents.load(std::memory_order_acquire) != nullptr) lock->RemoveElm(stale);
}

bool OrvYStorageFile2::IsSuspended() {
  AccessScope scope(m_accessLock);
  return m_bSuspended;
}

OrvZObjContainer<OrvZFileAccessElm> OrvYStorageFile2::NewEntry(const char* operation) const {
  OrvZString text(operation);
  OrvYPathSpecA path;
  GetPathSpec(&path);
  if (std::string(operation) == "OrvYStorageFile2::Open()" && path.IsValid()) {
    OrvZString name;
    path.GetFileName(name);
    text += " - ";
    text += name.GetString();
  }
  if (m_bHasLabel) {
    text += " <= ";
    text += m_label.GetString();
  }
  OrvZObjContainer<OrvZFileAccessElm> entry;
  auto* element = new OrvZFileAccessElm(text, 0, const_cast<OrvYStorageFile2*>(this));
  entry.SetContents(element, sizeof(OrvZFileAccessElm));
  return entry;
}

void OrvYStorageFile2::GetPathSpec(OrvYPathSpecA* out) const {
  if (out == nullptr) return;
  *out = OrvYPathSpecA();
  m_inner->GetPathSpec(out);
}

OrvZString OrvYStorageFile2::GetRegistrationText() {
  AccessScope scope(m_accessLock);
  auto* entry = static_cast<OrvZFileAccessElm*>(m_registration.m_pContents.load(std::memory_order_acquire));
  return entry != nullptr ? entry->m_text : OrvZString();
}

void OrvYStorageFile2::ReleaseAccessElm() {
  OrvZObjContainer<OrvZFileAccessElm> registration;
  {
    AccessScope scope(m_accessLock);
    registration = TakeRegistration();
  }
  RemoveFromLock(registration);
}

OrvZObjContainer<OrvZFileAccessElm> OrvYStorageFile2::TakeRegistration() {
  OrvZObjContainer<OrvZFileAccessElm> registration(m_registration);
  m_registration = OrvZObjContainer<OrvZFileAccessElm>();
  return registration;
}

void OrvYStorageFile2::RemoveFromLock(const OrvZObjContainer<OrvZFileAccessElm>& registration) {
  const OrvZObjContainer<OrvZFileAccessLock> holder(m_fileLock);
  auto* lock = static_cast<OrvZFileAccessLock*>(holder.m_pContents.load(std::memory_order_acquire));
  if (lock != nullptr && registration.m_pContents.load(std::memory_order_acquire) != nullptr) {
    lock->RemoveElm(registration);
  }
}

void OrvYStorageFile2::EndSuspension() {
  m_bSuspended = false;
  m_lSavedPosition = -1;
  m_bHasMarker = false;
}

// ---- opening, suspending, closing ----

int32_t OrvYStorageFile2::Create(int32_t mode) { return OpenWith(OpenKind::CREATE, mode); }

int32_t OrvYStorageFile2::Open(int32_t mode) { return OpenWith(OpenKind::OPEN, mode); }

int32_t OrvYStorageFile2::CreateOpen(int32_t mode) { return OpenWith(OpenKind::CREATE_OPEN, mode); }

int32_t OrvYStorageFile2::OpenWith(OpenKind kind, int32_t mode) {
  OrvZObjContainer<OrvZFileAccessElm> entry;
  int32_t result = STATUS_FAILED;
  {
    AccessScope scope(m_accessLock);
    if (m_bOpen) return STATUS_FAILED;
    // A storage closed while suspended starts again from a clean state.
    EndSuspension();
    m_lError = 0;
    OrvZFileAccessLock* lock = Lock();
    if (lock != nullptr) {
      const char* text = kind == OpenKind::OPEN     ? "OrvYStorageFile2::Open()"
                         : kind == OpenKind::CREATE ? "OrvYStorageFile2::Create()"
                                                    : "OrvYStorageFile2::CreateOpen()";
      entry = NewEntry(text);
      if (!lock->AddElm(entry)) return STATUS_NOTHING_DONE;
    }
    switch (kind) {
      case OpenKind::OPEN:
        result = m_inner->Open(mode);
        break;
      case OpenKind::CREATE:
        result = m_inner->Create(mode);
        break;
      case OpenKind::CREATE_OPEN:
        result = m_inner->CreateOpen(mode);
        break;
    }
    if (result == STATUS_OK) {
      m_bOpen = true;
      m_lOpenMode = mode;
      m_lMode = mode;
      m_registration = entry;
      return result;
    }
  }
  if (OrvZFileAccessLock* lock = Lock()) lock->RemoveElm(entry);
  return result;
}

int32_t OrvYStorageFile2::Suspend() {
  int32_t result = STATUS_FAILED;
  // The entry of this opening is taken under the lock: a reopen on another thread right after it
  // registers a new one, which must stay.
  OrvZObjContainer<OrvZFileAccessElm> registration;
  {
    AccessScope scope(m_accessLock);
    if (m_bOpen && !m_bSuspended) {
      m_bSuspended = true;
      m_lSavedPosition = m_inner->GetPosition();
      result = m_inner->Close();
      registration = TakeRegistration();
    }
  }
  RemoveFromLock(registration);
  return result;
}

bool OrvYStorageFile2::SuspendAccess() {
  {
    AccessScope scope(m_accessLock);
    if (!m_bOpen || m_bSuspended) return true;
  }
  Suspend();
  AccessScope scope(m_accessLock);
  return !m_bOpen || m_bSuspended;
}

int32_t OrvYStorageFile2::ReopenInternal(int32_t position) {
  OrvZObjContainer<OrvZFileAccessElm> entry;
  int32_t result = STATUS_OK;
  {
    AccessScope scope(m_accessLock);
    if (!m_bSuspended) return STATUS_FAILED;
    OrvZFileAccessLock* lock = Lock();
    bool refused = false;
    if (lock != nullptr) {
      entry = NewEntry("OrvYStorageFile2::ReopenInternal()");
      refused = !lock->AddElm(entry);
    }
    if (refused) {
      result = STATUS_NOTHING_DONE;
    } else {
      // Opening for writing empties the file: a storage that was writing comes back for reading
      // and writing, which keeps what it wrote.
      result = m_inner->Open(m_lOpenMode == MODE_WRITE ? MODE_UPDATE : m_lOpenMode);
      if (result == STATUS_OK) {
        int32_t offset = position;
        int32_t origin = ORIGIN_START;
        if (position == -1) {
          offset = m_bHasMarker ? m_lMarkerOffset : m_lSavedPosition;
          origin = m_bHasMarker ? m_lMarkerOrigin : ORIGIN_START;
        }
        result = m_inner->Seek(offset, origin);
        EndSuspension();
        m_registration = entry;
      } else if (lock != nullptr) {
        m_staleEntry = entry;  // removed by the operation once it lets the access lock go
      }
    }
    m_lError = result;
  }
  return result;
}

int32_t OrvYStorageFile2::Close() {
  int32_t result = STATUS_OK;
  OrvZObjContainer<OrvZFileAccessElm> registration;
  {
    AccessScope scope(m_accessLock);
    if (!m_bOpen) return STATUS_FAILED;
    if (!m_bSuspended) result = m_inner->Close();
    m_bOpen = false;
    m_lOpenMode = 0;
    m_lMode = 0;
    m_lError = 0;
    // The suspension ends with the opening it belonged to.
    EndSuspension();
    registration = TakeRegistration();
  }
  RemoveFromLock(registration);
  return result;
}

// ---- storage operations ----

int32_t OrvYStorageFile2::Seek(int32_t offset, int32_t origin) {
  if (!m_bOpen) return STATUS_FAILED;
  if (m_lError != 0) return m_lError;
  if (!LockAccess()) return STATUS_NOTHING_DONE;
  int32_t result = STATUS_OK;
  if (m_bSuspended) {
    m_bHasMarker = true;
    m_lMarkerOffset = offset;
    m_lMarkerOrigin = origin;
  } else {
    result = m_inner->Seek(offset, origin);
  }
  UnlockAccess();
  return result;
}

int32_t OrvYStorageFile2::GetPosition() {
  if (!m_bOpen) return -1;
  if (m_lError != 0) return -2;
  if (!LockAccess()) return -3;
  int32_t result = 0;
  if (m_bSuspended && m_bHasMarker && m_lMarkerOrigin == ORIGIN_START) {
    result = m_lMarkerOffset;
  } else if (m_bSuspended && !m_bHasMarker) {
    result = m_lSavedPosition;
  } else if (m_bSuspended && ReopenInternal(-1) != STATUS_OK) {
    result = -2;
  } else {
    result = m_inner->GetPosition();
  }
  UnlockAccess();
  return result;
}

int32_t OrvYStorageFile2::SetSize(int32_t size) {
  if (!m_bOpen) return STATUS_FAILED;
  if (m_lError != 0) return m_lError;
  if (!LockAccess()) return STATUS_NOTHING_DONE;
  int32_t result = m_bSuspended ? ReopenInternal(-1) : STATUS_OK;
  if (result == STATUS_OK) result = m_inner->SetSize(size);
  UnlockAccess();
  return result;
}

int32_t OrvYStorageFile2::GetSize() {
  if (!m_bOpen) return -1;
  if (m_lError != 0) return -2;
  if (!LockAccess()) return -3;
  int32_t result = -1;
  if (!m_bSuspended || ReopenInternal(-1) == STATUS_OK) result = m_inner->GetSize();
  UnlockAccess();
  return result;
}

int32_t OrvYStorageFile2::Write(const void* data, int32_t* length) {
  return Transfer(length, [&] { return m_inner->Write(data, length); });
}

int32_t OrvYStorageFile2::Read(void* buffer, int32_t* length) {
  return Transfer(length, [&] { return m_inner->Read(buffer, length); });
}

int32_t OrvYStorageFile2::Transfer(int32_t* length, const std::function<int32_t()>& transfer) {
  if (!m_bOpen) {
    *length = 0;
    return STATUS_FAILED;
  }
  if (!LockAccess()) {
    *length = 0;
    return STATUS_NOTHING_DONE;
  }
  int32_t result = m_bSuspended ? ReopenInternal(-1) : m_lError;
  if (result != STATUS_OK) {
    *length = 0;
  } else {
    result = transfer();
  }
  UnlockAccess();
  return result;
}

int32_t OrvYStorageFile2::Flush() {
  if (!m_bOpen) return STATUS_FAILED;
  if (m_lError != 0) return m_lError;
  if (!LockAccess()) return STATUS_NOTHING_DONE;
  const int32_t result = m_bSuspended ? STATUS_OK : m_inner->Flush();
  UnlockAccess();
  return result;
}

int32_t OrvYStorageFile2::GetPath(OrvZString* path) {
  if (!m_bOpen) return STATUS_FAILED;
  m_accessLock.LockRecursive(__LINE__, kSourceFile);
  int32_t result = m_bSuspended ? ReopenInternal(-1) : m_lError;
  if (result == STATUS_OK) result = m_inner->GetPath(path);
  UnlockAccess();
  return result;
}

OrvZString OrvYStorageFile2::GetPath() { return m_inner->GetPath(); }

int32_t OrvYStorageFile2::GetCacheManKey(OrvZCacheManKey* key) { return m_inner->GetCacheManKey(key); }

int32_t OrvYStorageFile2::SetSize64(int64_t size) {
  if (!m_bOpen) return STATUS_FAILED;
  if (m_lError != 0) return m_lError;
  if (!LockAccess()) return STATUS_NOTHING_DONE;
  const int32_t result = m_bSuspended ? STATUS_OK : m_inner->SetSize64(size);
  UnlockAccess();
  return result;
}

int32_t OrvYStorageFile2::GetSize64(int64_t* size) {
  if (!m_bOpen) return STATUS_FAILED;
  if (m_lError != 0) return m_lError;
  if (!LockAccess()) return STATUS_NOTHING_DONE;
  const int32_t result = m_bSuspended ? STATUS_OK : m_inner->GetSize64(size);
  UnlockAccess();
  return result;
}
