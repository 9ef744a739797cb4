#include "OrvBasicLibs/OrvZ/OrvZTiffExifXMPSDK.h"

#include <atomic>

namespace {

// Set during start-up before any use; atomic only so that a late reader is well defined.
std::atomic<OrvZTiffExifXMPSDK::Factory> g_factory{nullptr};

}  // namespace

bool OrvZTiffExifXMPSDK::IsAvailable() { return false; }

int16_t OrvZTiffExifXMPSDK::RegisterNamespace(const OrvZString&, const OrvZString&, OrvZString&) { return -1; }

int16_t OrvZTiffExifXMPSDK::GetNamespacePrefix(const OrvZString&, OrvZString&) { return -1; }

int16_t OrvZTiffExifXMPSDK::GetNamespaceURI(const OrvZString&, OrvZString&) { return -1; }

void OrvZTiffExifXMPSDK::SetCodePage(int32_t codePage) { m_nCodePage = codePage; }

int32_t OrvZTiffExifXMPSDK::GetCodePage() { return m_nCodePage; }

void OrvZTiffExifXMPSDK::SetXmpToolkitFactory(Factory factory) { g_factory.store(factory, std::memory_order_release); }

OrvZTiffExifXMPSDK* OrvZTiffExifXMPSDK::CreateXmpToolkit() {
  const Factory factory = g_factory.load(std::memory_order_acquire);
  return factory != nullptr ? factory() : nullptr;
}
