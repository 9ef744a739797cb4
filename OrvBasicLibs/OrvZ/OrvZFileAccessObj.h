// A user of a shared file that can be asked to give the file up (close it for now and reopen it by
// itself later). The file-access lock calls it through the user's entry when another part of the
// application needs the file to itself.
#pragma once

class OrvZFileAccessObj {
 public:
  virtual ~OrvZFileAccessObj() = default;
  // Gives the file up; true when the user no longer holds it open.
  virtual bool SuspendAccess() = 0;
};
