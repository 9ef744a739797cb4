// The interface through which XMP documents reach a full XMP toolkit: a data model that parses and
// serialises packets and reads and changes properties, array items and structure fields by
// namespace URI and name.
//
// The toolkit lives in a separately loaded companion library, which the basic library must not
// depend on. So the basic library holds only this abstract interface and a process-wide factory
// hook; the extensions library installs its factory at start-up when it sets up the companion
// library. Without a factory, CreateXmpToolkit answers null and XMP documents fall back to their
// own text scan and minimal writer; the same holds for a toolkit whose IsAvailable is false.
//
// Statuses are 16-bit: 0 for success, -1 (0xFFFF) for failure or absence. Names, namespaces and
// prefixes are passed as they are; values are exchanged in the object's code page (65001, UTF-8,
// after construction). A toolkit object holds the parsed packet of one document and is used by the
// thread that uses the document. The factory is set once during start-up, before any XMP
// document is made, and only read afterwards.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

class OrvZTiffExifXMPSDK {
 public:
  // Makes a new toolkit object owned by the caller; null when it cannot.
  using Factory = OrvZTiffExifXMPSDK* (*)();

  OrvZTiffExifXMPSDK() = default;
  OrvZTiffExifXMPSDK(const OrvZTiffExifXMPSDK&) = delete;
  OrvZTiffExifXMPSDK& operator=(const OrvZTiffExifXMPSDK&) = delete;

  // The virtual operations, in this order.
  virtual ~OrvZTiffExifXMPSDK() = default;
  // Whether the toolkit can be used; XMP documents ask before every use. The interface itself
  // answers false.
  virtual bool IsAvailable();
  // 0 only when the property exists; then `value` holds its text. `options` may be null.
  virtual int16_t GetProperty(const OrvZString& schemaNamespace, const OrvZString& propertyName, OrvZString& value,
                              uint32_t* options) = 0;
  virtual int16_t SetProperty(const OrvZString& schemaNamespace, const OrvZString& propertyName,
                              const OrvZString& value, int32_t options) = 0;
  virtual int16_t DeleteProperty(const OrvZString& schemaNamespace, const OrvZString& propertyName) = 0;
  // Items are numbered from 1; 0 only when the item exists.
  virtual int16_t GetArrayItem(const OrvZString& schemaNamespace, const OrvZString& arrayName, int32_t itemIndex,
                               OrvZString& value, uint32_t* options) = 0;
  virtual int16_t SetArrayItem(const OrvZString& schemaNamespace, const OrvZString& arrayName, int32_t itemIndex,
                               const OrvZString& value, int32_t options) = 0;
  virtual int16_t AppendArrayItem(const OrvZString& schemaNamespace, const OrvZString& arrayName, int32_t arrayOptions,
                                  const OrvZString& value, int32_t itemOptions) = 0;
  virtual int16_t DeleteArrayItem(const OrvZString& schemaNamespace, const OrvZString& arrayName,
                                  int32_t itemIndex) = 0;
  virtual int16_t CatenateArrayItems(const OrvZString& schemaNamespace, const OrvZString& arrayName,
                                     const OrvZString& separator, const OrvZString& quotes, int32_t options,
                                     OrvZString& catenated) = 0;
  virtual int16_t SeparateArrayItems(const OrvZString& schemaNamespace, const OrvZString& arrayName, int32_t options,
                                     const OrvZString& catenated) = 0;
  virtual int16_t GetStructField(const OrvZString& schemaNamespace, const OrvZString& structName,
                                 const OrvZString& fieldNamespace, const OrvZString& fieldName, OrvZString& value,
                                 uint32_t* options) = 0;
  virtual int16_t SetStructField(const OrvZString& schemaNamespace, const OrvZString& structName,
                                 const OrvZString& fieldNamespace, const OrvZString& fieldName, const OrvZString& value,
                                 int32_t options) = 0;
  virtual int16_t DeleteStructField(const OrvZString& schemaNamespace, const OrvZString& structName,
                                    const OrvZString& fieldNamespace, const OrvZString& fieldName) = 0;
  // Replaces the object's packet with the one parsed from `length` bytes at `packet`.
  virtual int16_t ParseFromBuffer(const char* packet, uint32_t length, uint32_t options) = 0;
  // Writes the packet as text into `buffer`, which has room for *length bytes, and sets *length to
  // the number of bytes written; a packet that does not fit is a failure (-1), never a write or a
  // length beyond the room.
  virtual int16_t SerializeToBuffer(char* buffer, uint32_t* length, uint32_t options, int32_t padding,
                                    const OrvZString& newline, const OrvZString& indent, int32_t baseIndent) = 0;
  // The namespace operations answer -1 in the interface itself.
  virtual int16_t RegisterNamespace(const OrvZString& namespaceURI, const OrvZString& suggestedPrefix,
                                    OrvZString& registeredPrefix);
  virtual int16_t GetNamespacePrefix(const OrvZString& namespaceURI, OrvZString& prefix);
  virtual int16_t GetNamespaceURI(const OrvZString& prefix, OrvZString& namespaceURI);
  // The code page of the values exchanged with the caller.
  virtual void SetCodePage(int32_t codePage);
  virtual int32_t GetCodePage();

  // Installs the process-wide factory (null: none).
  static void SetXmpToolkitFactory(Factory factory);
  // A new toolkit object from the installed factory, owned by the caller; null without a factory.
  static OrvZTiffExifXMPSDK* CreateXmpToolkit();

 protected:
  int32_t m_nCodePage = OrvZStringTypeDefine::CODEPAGE_UTF8;
};
