// The XMP toolkit of the TIFF/Exif documents, reached through the companion XMP library
// (libOrvXSdkXMPDLL.so beside the program, or in the folder given at start-up), which is loaded at
// run time when present.
//
// Every operation forwards to the library entry point of the same name with this object's library
// handle, and answers -1 when that entry point is missing; so when the library is absent (as it is
// unless someone installs one), objects are still made (with handle 0), IsAvailable answers false
// and XMP documents take their toolkit-less road.
//
// Texts: names, namespaces and prefixes go to the library as they are. Values are exchanged in the
// object's code page: with 65001 (the default) the bytes pass unchanged; with -1 (the system ANSI
// code page) values are converted to UTF-8 on the way in and back to code page -1 on the way out;
// with any other code page an empty text is passed and a text read is dropped. A text read from the
// library has at most 1023 bytes; a longer one is a failure.
//
// Initialize and Terminate change process-wide state without a lock: the start-up calls Initialize
// once, before any XMP document is made, and the shutdown calls Terminate after the last one. Bridge
// objects hold no lock; each is used by the thread that uses its document.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZStringTypeDefine.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifXMPSDK.h"
#include "platform/WinTypes.h"

#include <cstdint>

class OrvXSdkTiffExifXMPSDK : public OrvZTiffExifXMPSDK, public OrvZStringTypeDefine {
 public:
  // The library file as the program names it; the platform layer finds it as libOrvXSdkXMPDLL.so.
  static constexpr const WCHAR* LIBRARY_NAME = u"OrvXSdkXMPDLL.dll";
  // Room for a text read from the library, terminating zero included.
  static constexpr uint32_t TEXT_ROOM = 1024;

  // Closes the object's library handle (when it has one and the library is still loaded).
  ~OrvXSdkTiffExifXMPSDK() override;

  // Whether the library was loaded and its Initialize entry answered true (until Terminate).
  bool IsAvailable() override;
  int16_t GetProperty(const OrvZString& schemaNamespace, const OrvZString& propertyName, OrvZString& value,
                      uint32_t* options) override;
  int16_t SetProperty(const OrvZString& schemaNamespace, const OrvZString& propertyName, const OrvZString& value,
                      int32_t options) override;
  int16_t DeleteProperty(const OrvZString& schemaNamespace, const OrvZString& propertyName) override;
  int16_t GetArrayItem(const OrvZString& schemaNamespace, const OrvZString& arrayName, int32_t itemIndex,
                       OrvZString& value, uint32_t* options) override;
  int16_t SetArrayItem(const OrvZString& schemaNamespace, const OrvZString& arrayName, int32_t itemIndex,
                       const OrvZString& value, int32_t options) override;
  int16_t AppendArrayItem(const OrvZString& schemaNamespace, const OrvZString& arrayName, int32_t arrayOptions,
                          const OrvZString& value, int32_t itemOptions) override;
  int16_t DeleteArrayItem(const OrvZString& schemaNamespace, const OrvZString& arrayName, int32_t itemIndex) override;
  int16_t CatenateArrayItems(const OrvZString& schemaNamespace, const OrvZString& arrayName,
                             const OrvZString& separator, const OrvZString& quotes, int32_t options,
                             OrvZString& catenated) override;
  int16_t SeparateArrayItems(const OrvZString& schemaNamespace, const OrvZString& arrayName, int32_t options,
                             const OrvZString& catenated) override;
  int16_t GetStructField(const OrvZString& schemaNamespace, const OrvZString& structName,
                         const OrvZString& fieldNamespace, const OrvZString& fieldName, OrvZString& value,
                         uint32_t* options) override;
  int16_t SetStructField(const OrvZString& schemaNamespace, const OrvZString& structName,
                         const OrvZString& fieldNamespace, const OrvZString& fieldName, const OrvZString& value,
                         int32_t options) override;
  int16_t DeleteStructField(const OrvZString& schemaNamespace, const OrvZString& structName,
                            const OrvZString& fieldNamespace, const OrvZString& fieldName) override;
  int16_t ParseFromBuffer(const char* packet, uint32_t length, uint32_t options) override;
  // Fails (-1, *length set to 0) when the library reports more bytes than the room it was given.
  int16_t SerializeToBuffer(char* buffer, uint32_t* length, uint32_t options, int32_t padding,
                            const OrvZString& newline, const OrvZString& indent, int32_t baseIndent) override;
  int16_t RegisterNamespace(const OrvZString& namespaceURI, const OrvZString& suggestedPrefix,
                            OrvZString& registeredPrefix) override;
  int16_t GetNamespacePrefix(const OrvZString& namespaceURI, OrvZString& prefix) override;
  int16_t GetNamespaceURI(const OrvZString& prefix, OrvZString& namespaceURI) override;

  // The library's handle of this object's data model; 0 when the library offered none.
  uint64_t GetHandle() const { return m_handle; }

  // Installs CreateInstance as the toolkit factory, then loads the library from `directory`
  // (null: beside the program), finds its entry points and calls its Initialize entry. 0 when that
  // answered true, else -1. A library loaded before is released first.
  static int16_t Initialize(const WCHAR* directory);
  // Calls the library's Terminate entry with the module handle, unloads the library and forgets
  // its entry points; from then on every operation answers -1 and IsAvailable false. Answers -1.
  static int16_t Terminate();
  // The factory: a new bridge object with a handle from the library's CreateHandle (0 without
  // it); null when memory is short.
  static OrvZTiffExifXMPSDK* CreateInstance();

 private:
  explicit OrvXSdkTiffExifXMPSDK(uint64_t handle) : m_handle(handle) {}

  // Reads a text through `call` (buffer, in/out length) and stores it into `out` by the code page.
  template <typename Call>
  int16_t ReadText(Call call, OrvZString& out);
  // `value` as the library takes it; false when it cannot be converted.
  bool LibraryValue(const OrvZString& value, OrvZString& out);

  uint64_t m_handle;
};
