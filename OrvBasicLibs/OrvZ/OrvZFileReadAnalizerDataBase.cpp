#include "OrvBasicLibs/OrvZ/OrvZFileReadAnalizerDataBase.h"

#include "OrvBasicLibs/OrvZ/OrvZObjAccessor.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXRecursiveLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"

#include <cstring>
#include <new>

namespace {

constexpr const char* kFile = "OrvBasicLibs/OrvZ/OrvZFileReadAnalizerDataBase.cpp";

}  // namespace

// ---- Element ----

OrvZFileReadAnalizerDataBase::Element::Element(const char* name) : m_name(name) {}

OrvZFileReadAnalizerDataBase::Element::Element(const Element& other)
    : OrvZListElement(), m_name(other.m_name), m_analizer(other.m_analizer) {}

int32_t OrvZFileReadAnalizerDataBase::Element::CompareTo(const Element& key) const {
  OrvZString mine(m_name);
  OrvZString theirs(key.m_name);
  if (theirs.GetCodePage() != mine.GetCodePage()) {
    int16_t error = 0;
    theirs = theirs.ConvertCodePage(mine.GetCodePage(), OrvZStringTypeDefine::CODEPAGE_NONE, &error);
  }
  return std::strcmp(mine.GetString(), theirs.GetString());
}

bool OrvZFileReadAnalizerDataBase::Element::IsBefore(const Element& key) const { return CompareTo(key) < 0; }

bool OrvZFileReadAnalizerDataBase::Element::Matches(const Element& key) const { return CompareTo(key) == 0; }

int32_t OrvZFileReadAnalizerDataBase::Element::MakeReport(OrvZStringEx2* text) {
  OrvZObjAccessor access = m_analizer.Access(false);
  OrvZFileReadAnalizer* analizer = access.Get<OrvZFileReadAnalizer>();
  if (analizer == nullptr) return -1;
  OrvZStringEx2 table;
  const int32_t status = analizer->MakeReport(&table);
  if (status == 0 && text != nullptr) {
    const OrvZString name(m_name);
    text->Format("CameraName=%s\n", name.GetString());
    text->AppendFormat("%s", table.GetString());
  }
  return status;
}

// ---- the store ----

OrvZFileReadAnalizerDataBase::OrvZFileReadAnalizerDataBase() { m_list.m_bDeleteOnDestroy = true; }

OrvZFileReadAnalizerDataBase::~OrvZFileReadAnalizerDataBase() = default;

OrvZFileReadAnalizerDataBase& OrvZFileReadAnalizerDataBase::GetInstance() {
  static OrvZFileReadAnalizerDataBase* const instance = new OrvZFileReadAnalizerDataBase;
  return *instance;
}

int32_t OrvZFileReadAnalizerDataBase::FindPosition(int32_t count, const Element& element) {
  return m_list.Search(count, element);
}

int32_t OrvZFileReadAnalizerDataBase::Insert(Element* element) {
  if (element == nullptr) return ORVZ_LIST_INSERT_RANGE;
  return m_list.InsertAt(element, FindPosition(m_list.GetCount(), *element));
}

int32_t OrvZFileReadAnalizerDataBase::Get(const char* name, OrvZObjContainer<OrvZFileReadAnalizer>* out,
                                          int32_t blockSize) {
  if (out == nullptr) return -1;
  OrvZSemaphoreXRecursiveLocker lock(&m_lock, __LINE__, kFile);
  const Element key(name);
  const int32_t count = m_list.GetCount();
  const int32_t position = FindPosition(count, key);
  Element* element = position < count ? m_list.GetAt(position) : nullptr;
  if (element == nullptr || !element->Matches(key)) {
    element = new (std::nothrow) Element(name);
    if (element == nullptr) return -1;
    if (m_list.InsertAt(element, position) != 0) {
      delete element;
      return -1;
    }
  }
  if (element->m_analizer.m_pContents.load() == nullptr) {
    OrvZFileReadAnalizer* analizer = new (std::nothrow) OrvZFileReadAnalizer(blockSize);
    if (analizer == nullptr) return -1;
    element->m_analizer.SetContents(analizer, sizeof(OrvZFileReadAnalizer));
  }
  *out = element->m_analizer;
  return 0;
}

int32_t OrvZFileReadAnalizerDataBase::MakeReport(OrvZStringEx2* text) {
  if (text == nullptr) return -1;
  *text = "";
  OrvZSemaphoreXRecursiveLocker lock(&m_lock, __LINE__, kFile);
  int32_t reports = 0;
  const int32_t count = m_list.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    Element* element = m_list.GetAt(i);
    OrvZStringEx2 one;
    if (element == nullptr || element->MakeReport(&one) != 0) continue;
    text->AppendFormat("%s", one.GetString());
    ++reports;
  }
  return reports;
}

int32_t OrvZAttachFileReadAnalizer(OrvZStorage* storage, const char* name, int32_t blockSize) {
  if (storage == nullptr) return -1;
  OrvZObjContainer<OrvZFileReadAnalizer> shared;
  const int32_t status =
      OrvZFileReadAnalizerDataBase::GetInstance().Get(name != nullptr ? name : "Default", &shared, blockSize);
  if (status != 0) return status;
  storage->EnableReadAnalysis(true);
  storage->SetReadAnalizer(shared);
  return status;
}

int32_t OrvZReportFileReadAnalizers(OrvZStringEx2* text) {
  return OrvZFileReadAnalizerDataBase::GetInstance().MakeReport(text);
}
