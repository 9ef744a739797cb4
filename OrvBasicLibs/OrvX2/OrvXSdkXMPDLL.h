// The entry points of the companion XMP library (libOrvXSdkXMPDLL.so), as the bridge calls them.
//
// The library lies outside the program and is loaded at run time when present; nothing in the
// program links against these declarations. They fix the calling form in one place: the bridge
// takes its pointer types from them, and a library that implements them is checked against them
// by the compiler.
//
// H is a handle made by CreateHandle for one data model (one packet). Texts are zero-terminated
// byte strings in UTF-8. A getter fills `buffer`, which has room for *length bytes, sets *length to
// the number of text bytes written (without the terminating zero) and answers true when the item
// exists; CatenateArrayItems answers only through *length. SerializeToBuffer writes at most
// *length bytes and sets *length to the number written. `options` out-pointers may be null.
#pragma once

#include <cstdint>

extern "C" {

bool OrvXSdkXMPDLL_Initialize();
void OrvXSdkXMPDLL_Terminate(void* module);
uint64_t OrvXSdkXMPDLL_CreateHandle();
void OrvXSdkXMPDLL_CloseHandle(uint64_t handle);
bool OrvXSdkXMPDLL_GetProperty(uint64_t handle, const char* schemaNamespace, const char* propertyName, char* buffer,
                               uint32_t* length, uint32_t* options);
void OrvXSdkXMPDLL_SetProperty(uint64_t handle, const char* schemaNamespace, const char* propertyName,
                               const char* value, int32_t options);
void OrvXSdkXMPDLL_DeleteProperty(uint64_t handle, const char* schemaNamespace, const char* propertyName);
bool OrvXSdkXMPDLL_GetArrayItem(uint64_t handle, const char* schemaNamespace, const char* arrayName, int32_t itemIndex,
                                char* buffer, uint32_t* length, uint32_t* options);
void OrvXSdkXMPDLL_SetArrayItem(uint64_t handle, const char* schemaNamespace, const char* arrayName, int32_t itemIndex,
                                const char* value, int32_t options);
void OrvXSdkXMPDLL_AppendArrayItem(uint64_t handle, const char* schemaNamespace, const char* arrayName,
                                   int32_t arrayOptions, const char* value, int32_t itemOptions);
void OrvXSdkXMPDLL_DeleteArrayItem(uint64_t handle, const char* schemaNamespace, const char* arrayName,
                                   int32_t itemIndex);
bool OrvXSdkXMPDLL_GetStructField(uint64_t handle, const char* schemaNamespace, const char* structName,
                                  const char* fieldNamespace, const char* fieldName, char* buffer, uint32_t* length,
                                  uint32_t* options);
void OrvXSdkXMPDLL_SetStructField(uint64_t handle, const char* schemaNamespace, const char* structName,
                                  const char* fieldNamespace, const char* fieldName, const char* value,
                                  int32_t options);
void OrvXSdkXMPDLL_DeleteStructField(uint64_t handle, const char* schemaNamespace, const char* structName,
                                     const char* fieldNamespace, const char* fieldName);
void OrvXSdkXMPDLL_CatenateArrayItems(uint64_t handle, const char* schemaNamespace, const char* arrayName,
                                      const char* separator, const char* quotes, int32_t options, char* buffer,
                                      uint32_t* length);
void OrvXSdkXMPDLL_SeparateArrayItems(uint64_t handle, const char* schemaNamespace, const char* arrayName,
                                      int32_t options, const char* catenated);
void OrvXSdkXMPDLL_ParseFromBuffer(uint64_t handle, const char* packet, uint32_t length, uint32_t options);
void OrvXSdkXMPDLL_SerializeToBuffer(uint64_t handle, char* buffer, uint32_t* length, uint32_t options, int32_t padding,
                                     const char* newline, const char* indent, int32_t baseIndent);
bool OrvXSdkXMPDLL_RegisterNamespace(uint64_t handle, const char* namespaceURI, const char* suggestedPrefix,
                                     char* buffer, uint32_t* length);
bool OrvXSdkXMPDLL_GetNamespacePrefix(uint64_t handle, const char* namespaceURI, char* buffer, uint32_t* length);
bool OrvXSdkXMPDLL_GetNamespaceURI(uint64_t handle, const char* prefix, char* buffer, uint32_t* length);

}  // extern "C"
