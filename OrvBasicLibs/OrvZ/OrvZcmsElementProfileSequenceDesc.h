// A profileSequenceDescType tag: its entries are read into an OrvZcmsSequenceDescList, bounded by
// the tag's size.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"
#include "OrvBasicLibs/OrvZ/OrvZcmsSequenceDescList.h"

#include <memory>

class OrvZcmsProfile::OrvZcmsElementProfileSequenceDesc : public OrvZcmsProfile::OrvZcmsElement {
 public:
  // Data above 16 bytes is taken and its list read; otherwise no data and an empty list.
  explicit OrvZcmsElementProfileSequenceDesc(uint8_t* data = nullptr, uint32_t size = 0) {
    if (data == nullptr || size <= 16) return;
    TakeIf(true, data, size);
    m_list = std::make_unique<OrvZcmsSequenceDescList>(m_pData + 8, m_ulSize - 8);
  }

  // Null without data.
  const OrvZcmsSequenceDescList* GetList() const { return m_list.get(); }

  std::unique_ptr<OrvZcmsSequenceDescList> m_list;
};
