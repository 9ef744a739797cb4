#include "OrvBasicLibs/OrvX2/OrvXSdkTiffExifXMPSDK.h"

#include "OrvBasicLibs/OrvX2/OrvXSdkXMPDLL.h"
#include "platform/DynamicLibrary.h"

#include <cstring>
#include <new>
#include <string>

namespace {

// The library as loaded: its module and one pointer per entry point (null when not found).
struct Library {
  HMODULE module = nullptr;
  bool available = false;
  decltype(&OrvXSdkXMPDLL_Initialize) Initialize = nullptr;
  decltype(&OrvXSdkXMPDLL_Terminate) Terminate = nullptr;
  decltype(&OrvXSdkXMPDLL_CreateHandle) CreateHandle = nullptr;
  decltype(&OrvXSdkXMPDLL_CloseHandle) CloseHandle = nullptr;
  decltype(&OrvXSdkXMPDLL_GetProperty) GetProperty = nullptr;
  decltype(&OrvXSdkXMPDLL_SetProperty) SetProperty = nullptr;
  decltype(&OrvXSdkXMPDLL_DeleteProperty) DeleteProperty = nullptr;
  decltype(&OrvXSdkXMPDLL_GetArrayItem) GetArrayItem = nullptr;
  decltype(&OrvXSdkXMPDLL_SetArrayItem) SetArrayItem = nullptr;
  decltype(&OrvXSdkXMPDLL_AppendArrayItem) AppendArrayItem = nullptr;
  decltype(&OrvXSdkXMPDLL_DeleteArrayItem) DeleteArrayItem = nullptr;
  decltype(&OrvXSdkXMPDLL_GetStructField) GetStructField = nullptr;
  decltype(&OrvXSdkXMPDLL_SetStructField) SetStructField = nullptr;
  decltype(&OrvXSdkXMPDLL_DeleteStructField) DeleteStructField = nullptr;
  decltype(&OrvXSdkXMPDLL_CatenateArrayItems) CatenateArrayItems = nullptr;
  decltype(&OrvXSdkXMPDLL_SeparateArrayItems) SeparateArrayItems = nullptr;
  decltype(&OrvXSdkXMPDLL_ParseFromBuffer) ParseFromBuffer = nullptr;
  decltype(&OrvXSdkXMPDLL_SerializeToBuffer) SerializeToBuffer = nullptr;
  decltype(&OrvXSdkXMPDLL_RegisterNamespace) RegisterNamespace = nullptr;
  decltype(&OrvXSdkXMPDLL_GetNamespacePrefix) GetNamespacePrefix = nullptr;
  decltype(&OrvXSdkXMPDLL_GetNamespaceURI) GetNamespaceURI = nullptr;
};

Library g_library;

template <typename Entry>
void Find(Entry& entry, const char* name) {
  entry = reinterpret_cast<Entry>(GetProcAddress(g_library.module, name));
}

void FindEntryPoints() {
  Library& l = g_library;
  Find(l.Initialize, "OrvXSdkXMPDLL_Initialize");
  Find(l.Terminate, "OrvXSdkXMPDLL_Terminate");
  Find(l.CreateHandle, "OrvXSdkXMPDLL_CreateHandle");
  Find(l.CloseHandle, "OrvXSdkXMPDLL_CloseHandle");
  Find(l.GetProperty, "OrvXSdkXMPDLL_GetProperty");
  Find(l.SetProperty, "OrvXSdkXMPDLL_SetProperty");
  Find(l.DeleteProperty, "OrvXSdkXMPDLL_DeleteProperty");
  Find(l.GetArrayItem, "OrvXSdkXMPDLL_GetArrayItem");
  Find(l.SetArrayItem, "OrvXSdkXMPDLL_SetArrayItem");
  Find(l.AppendArrayItem, "OrvXSdkXMPDLL_AppendArrayItem");
  Find(l.DeleteArrayItem, "OrvXSdkXMPDLL_DeleteArrayItem");
  Find(l.GetStructField, "OrvXSdkXMPDLL_GetStructField");
  Find(l.SetStructField, "OrvXSdkXMPDLL_SetStructField");
  Find(l.DeleteStructField, "OrvXSdkXMPDLL_DeleteStructField");
  Find(l.CatenateArrayItems, "OrvXSdkXMPDLL_CatenateArrayItems");
  Find(l.SeparateArrayItems, "OrvXSdkXMPDLL_SeparateArrayItems");
  Find(l.ParseFromBuffer, "OrvXSdkXMPDLL_ParseFromBuffer");
  Find(l.SerializeToBuffer, "OrvXSdkXMPDLL_SerializeToBuffer");
  Find(l.RegisterNamespace, "OrvXSdkXMPDLL_RegisterNamespace");
  Find(l.GetNamespacePrefix, "OrvXSdkXMPDLL_GetNamespacePrefix");
  Find(l.GetNamespaceURI, "OrvXSdkXMPDLL_GetNamespaceURI");
}

const char* Text(const OrvZString& text) { return text.GetString(); }

}  // namespace

OrvXSdkTiffExifXMPSDK::~OrvXSdkTiffExifXMPSDK() {
  if (m_handle != 0 && g_library.CloseHandle != nullptr) g_library.CloseHandle(m_handle);
}

bool OrvXSdkTiffExifXMPSDK::IsAvailable() { return g_library.available; }

template <typename Call>
int16_t OrvXSdkTiffExifXMPSDK::ReadText(Call call, OrvZString& out) {
  // One byte more than the room offered, always zero, so the text read ends inside the buffer
  // whatever the library writes within its room.
  char buffer[TEXT_ROOM + 1] = {};
  uint32_t length = TEXT_ROOM;
  if (!call(buffer, &length) || length >= TEXT_ROOM) return RESULT_FAILED;
  if (m_nCodePage == CODEPAGE_SYSTEM) {
    OrvZString converted;
    if (converted.SetConverted(CODEPAGE_SYSTEM, buffer, CODEPAGE_UTF8, false) != RESULT_OK) return RESULT_FAILED;
    out = converted;
  } else if (m_nCodePage == CODEPAGE_UTF8) {
    out.SetString(buffer, static_cast<int32_t>(std::strlen(buffer)));
  }
  return RESULT_OK;
}

bool OrvXSdkTiffExifXMPSDK::LibraryValue(const OrvZString& value, OrvZString& out) {
  if (m_nCodePage == CODEPAGE_SYSTEM) {
    int16_t error = RESULT_OK;
    out = value.ConvertCodePage(CODEPAGE_UTF8, CODEPAGE_SYSTEM, &error);
    return error == RESULT_OK;
  }
  if (m_nCodePage == CODEPAGE_UTF8) {
    out = value;
  } else {
    out.Empty();
  }
  return true;
}

int16_t OrvXSdkTiffExifXMPSDK::GetProperty(const OrvZString& schemaNamespace, const OrvZString& propertyName,
                                           OrvZString& value, uint32_t* options) {
  if (g_library.GetProperty == nullptr) return RESULT_FAILED;
  return ReadText(
      [&](char* buffer, uint32_t* length) {
        return g_library.GetProperty(m_handle, Text(schemaNamespace), Text(propertyName), buffer, length, options);
      },
      value);
}

int16_t OrvXSdkTiffExifXMPSDK::SetProperty(const OrvZString& schemaNamespace, const OrvZString& propertyName,
                                           const OrvZString& value, int32_t options) {
  OrvZString passed;
  if (g_library.SetProperty == nullptr || !LibraryValue(value, passed)) return RESULT_FAILED;
  g_library.SetProperty(m_handle, Text(schemaNamespace), Text(propertyName), Text(passed), options);
  return RESULT_OK;
}

int16_t OrvXSdkTiffExifXMPSDK::DeleteProperty(const OrvZString& schemaNamespace, const OrvZString& propertyName) {
  if (g_library.DeleteProperty == nullptr) return RESULT_FAILED;
  g_library.DeleteProperty(m_handle, Text(schemaNamespace), Text(propertyName));
  return RESULT_OK;
}

int16_t OrvXSdkTiffExifXMPSDK::GetArrayItem(const OrvZString& schemaNamespace, const OrvZString& arrayName,
                                            int32_t itemIndex, OrvZString& value, uint32_t* options) {
  if (g_library.GetArrayItem == nullptr) return RESULT_FAILED;
  return ReadText(
      [&](char* buffer, uint32_t* length) {
        return g_library.GetArrayItem(m_handle, Text(schemaNamespace), Text(arrayName), itemIndex, buffer, length,
                                      options);
      },
      value);
}

int16_t OrvXSdkTiffExifXMPSDK::SetArrayItem(const OrvZString& schemaNamespace, const OrvZString& arrayName,
                                            int32_t itemIndex, const OrvZString& value, int32_t options) {
  OrvZString passed;
  if (g_library.SetArrayItem == nullptr || !LibraryValue(value, passed)) return RESULT_FAILED;
  g_library.SetArrayItem(m_handle, Text(schemaNamespace), Text(arrayName), itemIndex, Text(passed), options);
  return RESULT_OK;
}

int16_t OrvXSdkTiffExifXMPSDK::AppendArrayItem(const OrvZString& schemaNamespace, const OrvZString& arrayName,
                                               int32_t arrayOptions, const OrvZString& value, int32_t itemOptions) {
  OrvZString passed;
  if (g_library.AppendArrayItem == nullptr || !LibraryValue(value, passed)) return RESULT_FAILED;
  g_library.AppendArrayItem(m_handle, Text(schemaNamespace), Text(arrayName), arrayOptions, Text(passed), itemOptions);
  return RESULT_OK;
}

int16_t OrvXSdkTiffExifXMPSDK::DeleteArrayItem(const OrvZString& schemaNamespace, const OrvZString& arrayName,
                                               int32_t itemIndex) {
  if (g_library.DeleteArrayItem == nullptr) return RESULT_FAILED;
  g_library.DeleteArrayItem(m_handle, Text(schemaNamespace), Text(arrayName), itemIndex);
  return RESULT_OK;
}

int16_t OrvXSdkTiffExifXMPSDK::CatenateArrayItems(const OrvZString& schemaNamespace, const OrvZString& arrayName,
                                                  const OrvZString& separator, const OrvZString& quotes,
                                                  int32_t options, OrvZString& catenated) {
  if (g_library.CatenateArrayItems == nullptr) return RESULT_FAILED;
  return ReadText(
      [&](char* buffer, uint32_t* length) {
        g_library.CatenateArrayItems(m_handle, Text(schemaNamespace), Text(arrayName), Text(separator), Text(quotes),
                                     options, buffer, length);
        return true;
      },
      catenated);
}

int16_t OrvXSdkTiffExifXMPSDK::SeparateArrayItems(const OrvZString& schemaNamespace, const OrvZString& arrayName,
                                                  int32_t options, const OrvZString& catenated) {
  OrvZString passed;
  if (g_library.SeparateArrayItems == nullptr || !LibraryValue(catenated, passed)) return RESULT_FAILED;
  g_library.SeparateArrayItems(m_handle, Text(schemaNamespace), Text(arrayName), options, Text(passed));
  return RESULT_OK;
}

int16_t OrvXSdkTiffExifXMPSDK::GetStructField(const OrvZString& schemaNamespace, const OrvZString& structName,
                                              const OrvZString& fieldNamespace, const OrvZString& fieldName,
                                              OrvZString& value, uint32_t* options) {
  if (g_library.GetStructField == nullptr) return RESULT_FAILED;
  return ReadText(
      [&](char* buffer, uint32_t* length) {
        return g_library.GetStructField(m_handle, Text(schemaNamespace), Text(structName), Text(fieldNamespace),
                                        Text(fieldName), buffer, length, options);
      },
      value);
}

int16_t OrvXSdkTiffExifXMPSDK::SetStructField(const OrvZString& schemaNamespace, const OrvZString& structName,
                                              const OrvZString& fieldNamespace, const OrvZString& fieldName,
                                              const OrvZString& value, int32_t options) {
  OrvZString passed;
  if (g_library.SetStructField == nullptr || !LibraryValue(value, passed)) return RESULT_FAILED;
  g_library.SetStructField(m_handle, Text(schemaNamespace), Text(structName), Text(fieldNamespace), Text(fieldName),
                           Text(passed), options);
  return RESULT_OK;
}

int16_t OrvXSdkTiffExifXMPSDK::DeleteStructField(const OrvZString& schemaNamespace, const OrvZString& structName,
                                                 const OrvZString& fieldNamespace, const OrvZString& fieldName) {
  if (g_library.DeleteStructField == nullptr) return RESULT_FAILED;
  g_library.DeleteStructField(m_handle, Text(schemaNamespace), Text(structName), Text(fieldNamespace), Text(fieldName));
  return RESULT_OK;
}

int16_t OrvXSdkTiffExifXMPSDK::ParseFromBuffer(const char* packet, uint32_t length, uint32_t options) {
  if (g_library.ParseFromBuffer == nullptr) return RESULT_FAILED;
  g_library.ParseFromBuffer(m_handle, packet, length, options);
  return RESULT_OK;
}

int16_t OrvXSdkTiffExifXMPSDK::SerializeToBuffer(char* buffer, uint32_t* length, uint32_t options, int32_t padding,
                                                 const OrvZString& newline, const OrvZString& indent,
                                                 int32_t baseIndent) {
  if (g_library.SerializeToBuffer == nullptr || length == nullptr) return RESULT_FAILED;
  const uint32_t room = *length;
  g_library.SerializeToBuffer(m_handle, buffer, length, options, padding, Text(newline), Text(indent), baseIndent);
  // A length beyond the room would send the caller past its buffer.
  if (*length > room) {
    *length = 0;
    return RESULT_FAILED;
  }
  return RESULT_OK;
}

int16_t OrvXSdkTiffExifXMPSDK::RegisterNamespace(const OrvZString& namespaceURI, const OrvZString& suggestedPrefix,
                                                 OrvZString& registeredPrefix) {
  if (g_library.RegisterNamespace == nullptr) return RESULT_FAILED;
  return ReadText(
      [&](char* buffer, uint32_t* length) {
        return g_library.RegisterNamespace(m_handle, Text(namespaceURI), Text(suggestedPrefix), buffer, length);
      },
      registeredPrefix);
}

int16_t OrvXSdkTiffExifXMPSDK::GetNamespacePrefix(const OrvZString& namespaceURI, OrvZString& prefix) {
  if (g_library.GetNamespacePrefix == nullptr) return RESULT_FAILED;
  return ReadText(
      [&](char* buffer, uint32_t* length) {
        return g_library.GetNamespacePrefix(m_handle, Text(namespaceURI), buffer, length);
      },
      prefix);
}

int16_t OrvXSdkTiffExifXMPSDK::GetNamespaceURI(const OrvZString& prefix, OrvZString& namespaceURI) {
  if (g_library.GetNamespaceURI == nullptr) return RESULT_FAILED;
  return ReadText(
      [&](char* buffer, uint32_t* length) { return g_library.GetNamespaceURI(m_handle, Text(prefix), buffer, length); },
      namespaceURI);
}

int16_t OrvXSdkTiffExifXMPSDK::Initialize(const WCHAR* directory) {
  SetXmpToolkitFactory(&OrvXSdkTiffExifXMPSDK::CreateInstance);
  if (g_library.module != nullptr) Terminate();

  std::u16string path;
  if (directory != nullptr) path.append(directory).append(u"/");
  path.append(LIBRARY_NAME);
  g_library.module = LoadLibraryW(path.c_str());
  if (g_library.module == nullptr) return RESULT_FAILED;
  FindEntryPoints();
  if (g_library.Initialize == nullptr || !g_library.Initialize()) return RESULT_FAILED;
  g_library.available = true;
  return RESULT_OK;
}

int16_t OrvXSdkTiffExifXMPSDK::Terminate() {
  if (g_library.module != nullptr) {
    if (g_library.Terminate != nullptr) g_library.Terminate(reinterpret_cast<void*>(g_library.module));
    FreeLibrary(g_library.module);
  }
  g_library = Library();
  return RESULT_FAILED;
}

OrvZTiffExifXMPSDK* OrvXSdkTiffExifXMPSDK::CreateInstance() {
  OrvXSdkTiffExifXMPSDK* object = new (std::nothrow) OrvXSdkTiffExifXMPSDK(0);
  if (object != nullptr && g_library.CreateHandle != nullptr) object->m_handle = g_library.CreateHandle();
  return object;
}
