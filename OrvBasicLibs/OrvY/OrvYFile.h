// The platform's file class with its own Open, which maps the classic open flags onto the file
// layer's CreateFileW and records the file's full path. The shell's new-file menu creates files
// with it (flags 0x1001 and 0x1000).
//
// Mapping: access from the two lowest bits (0 read, 1 write, 2 read and write; 3, no access, is not
// offered by the file layer and fails); sharing from bits 0x70 (0x20 shared reading, 0x30 shared
// writing, 0x40 both, the others none; advisory on this system); creation from 0x1000 (create,
// emptying an existing file) and 0x2000 with it (open or create); 0x8000 (binary) has no effect.
// Handles are never inherited by started programs here, so bit 0x80 changes nothing.
#pragma once

#include "platform/CFile.h"

class OrvYFile : public CFile {
 public:
  OrvYFile();
  ~OrvYFile() override;

  // True when the file is open; on failure the record (when given) receives the system error, its
  // cause and the given name.
  BOOL Open(const WCHAR* fileName, UINT openFlags, CFileException* error = nullptr) override;
};
