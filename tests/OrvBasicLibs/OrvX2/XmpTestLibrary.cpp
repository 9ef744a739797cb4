// A stand-in for the companion XMP library, built only for the bridge tests as
// libOrvXSdkXMPDLL.so. It keeps, per handle, plain maps of properties, array items, structure
// fields and a packet, so that what goes in through one entry point comes back through another, and
// it writes one line per call with the arguments it received into a log that the tests read through
// the extra entry points XmpTest_*. It knows nothing of XMP itself.
#include "OrvBasicLibs/OrvX2/OrvXSdkXMPDLL.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#define XMP_TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Model {
  std::map<std::string, std::string> properties;
  std::map<std::string, std::vector<std::string>> arrays;
  std::string packet;
};

std::map<uint64_t, Model> g_models;
std::map<std::string, std::string> g_prefixes;  // namespace URI -> prefix
uint64_t g_nextHandle = 1;
bool g_initializeResult = true;
uint32_t g_serializeOverrun = 0;
std::string g_log;

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
  char line[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  g_log.append(line).append("\n");
}

std::string Key(const char* a, const char* b) { return std::string(a) + "|" + b; }

// Copies as much of `text` as the room allows (no terminator counted) and reports the bytes copied.
void Put(const std::string& text, char* buffer, uint32_t* length) {
  const uint32_t copied = static_cast<uint32_t>(std::min<size_t>(text.size(), *length));
  std::memcpy(buffer, text.data(), copied);
  *length = copied;
}

bool Answer(const std::string* text, char* buffer, uint32_t* length, uint32_t* options) {
  if (text == nullptr) return false;
  Put(*text, buffer, length);
  if (options != nullptr) *options = 0x10;
  return true;
}

const std::string* Item(uint64_t h, const char* ns, const char* array, int32_t index) {
  auto& arrays = g_models[h].arrays;
  auto found = arrays.find(Key(ns, array));
  if (found == arrays.end() || index < 1 || static_cast<size_t>(index) > found->second.size()) return nullptr;
  return &found->second[static_cast<size_t>(index - 1)];
}

const std::string* Property(uint64_t h, const std::string& key) {
  auto& properties = g_models[h].properties;
  auto found = properties.find(key);
  return found == properties.end() ? nullptr : &found->second;
}

}  // namespace

// --- the entry points the bridge calls -------------------------------------------------------------

XMP_TEST_EXPORT bool OrvXSdkXMPDLL_Initialize() {
  Log("Initialize");
  return g_initializeResult;
}

XMP_TEST_EXPORT void OrvXSdkXMPDLL_Terminate(void* module) { Log("Terminate module=%s", module ? "set" : "null"); }

XMP_TEST_EXPORT uint64_t OrvXSdkXMPDLL_CreateHandle() {
  const uint64_t h = g_nextHandle++;
  g_models[h];
  Log("CreateHandle -> %" PRIu64, h);
  return h;
}

XMP_TEST_EXPORT void OrvXSdkXMPDLL_CloseHandle(uint64_t h) {
  g_models.erase(h);
  Log("CloseHandle %" PRIu64, h);
}

XMP_TEST_EXPORT bool OrvXSdkXMPDLL_GetProperty(uint64_t h, const char* ns, const char* name, char* buffer,
                                               uint32_t* length, uint32_t* options) {
  Log("GetProperty %" PRIu64 " %s %s room=%u options=%s", h, ns, name, *length, options ? "set" : "null");
  return Answer(Property(h, Key(ns, name)), buffer, length, options);
}

XMP_TEST_EXPORT void OrvXSdkXMPDLL_SetProperty(uint64_t h, const char* ns, const char* name, const char* value,
                                               int32_t options) {
  Log("SetProperty %" PRIu64 " %s %s [%s] %d", h, ns, name, value, options);
  g_models[h].properties[Key(ns, name)] = value;
}

XMP_TEST_EXPORT void OrvXSdkXMPDLL_DeleteProperty(uint64_t h, const char* ns, const char* name) {
  Log("DeleteProperty %" PRIu64 " %s %s", h, ns, name);
  g_models[h].properties.erase(Key(ns, name));
}

XMP_TEST_EXPORT bool OrvXSdkXMPDLL_GetArrayItem(uint64_t h, const char* ns, const char* array, int32_t index,
                                                char* buffer, uint32_t* length, uint32_t* options) {
  Log("GetArrayItem %" PRIu64 " %s %s %d room=%u options=%s", h, ns, array, index, *length, options ? "set" : "null");
  return Answer(Item(h, ns, array, index), buffer, length, options);
}

XMP_TEST_EXPORT void OrvXSdkXMPDLL_SetArrayItem(uint64_t h, const char* ns, const char* array, int32_t index,
                                                const char* value, int32_t options) {
  Log("SetArrayItem %" PRIu64 " %s %s %d [%s] %d", h, ns, array, index, value, options);
  auto& items = g_models[h].arrays[Key(ns, array)];
  if (index >= 1 && static_cast<size_t>(index) <= items.size()) items[static_cast<size_t>(index - 1)] = value;
}

XMP_TEST_EXPORT void OrvXSdkXMPDLL_AppendArrayItem(uint64_t h, const char* ns, const char* array, int32_t arrayOptions,
                                                   const char* value, int32_t itemOptions) {
  Log("AppendArrayItem %" PRIu64 " %s %s %d [%s] %d", h, ns, array, arrayOptions, value, itemOptions);
  g_models[h].arrays[Key(ns, array)].push_back(value);
}

XMP_TEST_EXPORT void OrvXSdkXMPDLL_DeleteArrayItem(uint64_t h, const char* ns, const char* array, int32_t index) {
  Log("DeleteArrayItem %" PRIu64 " %s %s %d", h, ns, array, index);
  auto& items = g_models[h].arrays[Key(ns, array)];
  if (index >= 1 && static_cast<size_t>(index) <= items.size()) items.erase(items.begin() + (index - 1));
}

XMP_TEST_EXPORT bool OrvXSdkXMPDLL_GetStructField(uint64_t h, const char* ns, const char* structName,
                                                  const char* fieldNs, const char* fieldName, char* buffer,
                                                  uint32_t* length, uint32_t* options) {
  Log("GetStructField %" PRIu64 " %s %s %s %s room=%u", h, ns, structName, fieldNs, fieldName, *length);
  return Answer(Property(h, Key(ns, structName) + "/" + Key(fieldNs, fieldName)), buffer, length, options);
}

XMP_TEST_EXPORT void OrvXSdkXMPDLL_SetStructField(uint64_t h, const char* ns, const char* structName,
                                                  const char* fieldNs, const char* fieldName, const char* value,
                                                  int32_t options) {
  Log("SetStructField %" PRIu64 " %s %s %s %s [%s] %d", h, ns, structName, fieldNs, fieldName, value, options);
  g_models[h].properties[Key(ns, structName) + "/" + Key(fieldNs, fieldName)] = value;
}

XMP_TEST_EXPORT void OrvXSdkXMPDLL_DeleteStructField(uint64_t h, const char* ns, const char* structName,
                                                     const char* fieldNs, const char* fieldName) {
  Log("DeleteStructField %" PRIu64 " %s %s %s %s", h, ns, structName, fieldNs, fieldName);
  g_models[h].properties.erase(Key(ns, structName) + "/" + Key(fieldNs, fieldName));
}

XMP_TEST_EXPORT void OrvXSdkXMPDLL_CatenateArrayItems(uint64_t h, const char* ns, const char* array,
                                                      const char* separator, const char* quotes, int32_t options,
                                                      char* buffer, uint32_t* length) {
  Log("CatenateArrayItems %" PRIu64 " %s %s [%s] [%s] %d room=%u", h, ns, array, separator, quotes, options, *length);
  std::string joined;
  for (const std::string& item : g_models[h].arrays[Key(ns, array)]) {
    if (!joined.empty()) joined += separator;
    joined += item;
  }
  Put(joined, buffer, length);
}

XMP_TEST_EXPORT void OrvXSdkXMPDLL_SeparateArrayItems(uint64_t h, const char* ns, const char* array, int32_t options,
                                                      const char* catenated) {
  Log("SeparateArrayItems %" PRIu64 " %s %s %d [%s]", h, ns, array, options, catenated);
  auto& items = g_models[h].arrays[Key(ns, array)];
  items.clear();
  std::string rest(catenated);
  for (size_t comma; (comma = rest.find(',')) != std::string::npos; rest.erase(0, comma + 1)) {
    items.push_back(rest.substr(0, comma));
  }
  items.push_back(rest);
}

XMP_TEST_EXPORT void OrvXSdkXMPDLL_ParseFromBuffer(uint64_t h, const char* packet, uint32_t length, uint32_t options) {
  Log("ParseFromBuffer %" PRIu64 " length=%u options=%u", h, length, options);
  g_models[h].packet.assign(packet, length);
}

XMP_TEST_EXPORT void OrvXSdkXMPDLL_SerializeToBuffer(uint64_t h, char* buffer, uint32_t* length, uint32_t options,
                                                     int32_t padding, const char* newline, const char* indent,
                                                     int32_t baseIndent) {
  Log("SerializeToBuffer %" PRIu64 " room=%u options=%u padding=%d [%s] [%s] %d", h, *length, options, padding, newline,
      indent, baseIndent);
  const uint32_t room = *length;
  Put(g_models[h].packet, buffer, length);
  // A faulty library may claim more than the room it was given.
  if (g_serializeOverrun != 0) *length = room + g_serializeOverrun;
}

XMP_TEST_EXPORT bool OrvXSdkXMPDLL_RegisterNamespace(uint64_t h, const char* uri, const char* prefix, char* buffer,
                                                     uint32_t* length) {
  Log("RegisterNamespace %" PRIu64 " %s %s room=%u", h, uri, prefix, *length);
  auto inserted = g_prefixes.emplace(uri, prefix);
  Put(inserted.first->second, buffer, length);
  return true;
}

XMP_TEST_EXPORT bool OrvXSdkXMPDLL_GetNamespacePrefix(uint64_t h, const char* uri, char* buffer, uint32_t* length) {
  Log("GetNamespacePrefix %" PRIu64 " %s room=%u", h, uri, *length);
  auto found = g_prefixes.find(uri);
  return Answer(found == g_prefixes.end() ? nullptr : &found->second, buffer, length, nullptr);
}

XMP_TEST_EXPORT bool OrvXSdkXMPDLL_GetNamespaceURI(uint64_t h, const char* prefix, char* buffer, uint32_t* length) {
  Log("GetNamespaceURI %" PRIu64 " %s room=%u", h, prefix, *length);
  for (const auto& [uri, known] : g_prefixes) {
    if (known == prefix) return Answer(&uri, buffer, length, nullptr);
  }
  return false;
}

// --- what the tests use to look inside ------------------------------------------------------------

// The calls since the last clear, one line each.
XMP_TEST_EXPORT const char* XmpTest_Log() { return g_log.c_str(); }
XMP_TEST_EXPORT void XmpTest_ClearLog() { g_log.clear(); }
XMP_TEST_EXPORT void XmpTest_SetInitializeResult(bool result) { g_initializeResult = result; }
// SerializeToBuffer claims this many bytes more than the room it had (0: honest).
XMP_TEST_EXPORT void XmpTest_SetSerializeOverrun(uint32_t extra) { g_serializeOverrun = extra; }
