// The interface through which the basic library asks a complete path for a storage of its file,
// without knowing the system layer's path classes. Its single operation is NewStorageFile.
#pragma once

class OrvZStorage;

class OrvZPathSpecA {
 public:
  // A new storage for the path's file, not opened yet, owned by the caller; null when none can be
  // made.
  virtual OrvZStorage* NewStorageFile() const = 0;

 protected:
  OrvZPathSpecA() = default;
  OrvZPathSpecA(const OrvZPathSpecA&) = default;
  OrvZPathSpecA& operator=(const OrvZPathSpecA&) = default;
  ~OrvZPathSpecA() = default;
};
