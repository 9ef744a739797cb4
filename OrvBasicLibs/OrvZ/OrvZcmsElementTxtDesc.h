// A textDescriptionType tag: the 8-byte prefix and an OrvZcmsDescBody viewing the rest of the tag.
// Once the body was rebuilt (a text of another length set) it is owned, and the element's size and
// copy come from the prefix and the new body.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsDescBody.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"

class OrvZcmsProfile::OrvZcmsElementTxtDesc : public OrvZcmsProfile::OrvZcmsElement {
 public:
  // Data above 15 bytes is taken and its body viewed from byte 8; otherwise no data and no body
  // (the body setters then build one).
  explicit OrvZcmsElementTxtDesc(uint8_t* data = nullptr, uint32_t size = 0);

  // While the body is owned: body size + 8; otherwise the size member.
  uint32_t GetSize() override;
  // "%d bytes\r\n%s\r\nUnicode LangCode=%08lX length=%d\r\nScript code=%08lX length=%d\r\n".
  bool Dump(OrvZString* text) override;
  bool CopyTo(uint8_t* buffer, uint32_t bufferSize) override;
  // An owned body, or data holding the prefix and the whole body.
  bool IsValid() override;

  OrvZcmsDescBody& GetBody() { return m_body; }

  OrvZcmsDescBody m_body;
};
