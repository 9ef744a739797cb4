// The pixel-copy manager: the owner of the compiled copy-brush pixels of one image. Its nested
// pixel-copy set (OrvZPixelCopyFastAccess) is what develop parameters keep and compare; the
// manager's own operations come with the pixel-copy stages.
#pragma once

class OrvZPixelCopyMgr {
 public:
  class OrvZPixelCopyFastAccess;
};
