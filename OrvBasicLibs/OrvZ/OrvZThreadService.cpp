#include "OrvBasicLibs/OrvZ/OrvZThreadService.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"

namespace {
constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZThreadService";

OrvZThreadService* ServiceOf(const OrvZThreadService::ServiceHandle& handle) {
  return static_cast<OrvZThreadService*>(handle.m_pContents.load(std::memory_order_acquire));
}
}  // namespace

OrvZThreadService::OrvZThreadService() = default;

OrvZThreadService::~OrvZThreadService() = default;

OrvZThreadService::ServiceHandle& OrvZThreadService::DefaultService() {
  static ServiceHandle* const slot = new ServiceHandle;
  return *slot;
}

OrvZThreadService::ServiceHandle& OrvZThreadService::ShellService() {
  static ServiceHandle* const slot = new ServiceHandle;
  return *slot;
}

int16_t OrvZThreadService::InsJob(JobHandle* job, JobFunction function, void* jobData, int32_t value, int32_t jobClass,
                                  int32_t order, int64_t delay) {
  if (jobData != nullptr) {
    OrvZDebug::Assert(0, kSourceFile, __LINE__,
                      "OrvZThreadService::InsJob() : この関数の使用は推薦されません。代わりに InsJobT() "
                      "を使用してください。(2012/02/05)",
                      true, 0, nullptr, "OrvZThreadService::InsJob");
  }
  const ServiceHandle service(DefaultService());
  OrvZThreadService* pool = ServiceOf(service);
  if (pool == nullptr) return -1;
  return pool->InsertJob(job, function, jobData, value, jobClass, order, delay);
}

int16_t OrvZThreadService::DelJob(JobHandle job) {
  const ServiceHandle service(DefaultService());
  OrvZThreadService* pool = ServiceOf(service);
  if (pool == nullptr) return RESULT_REFUSED;
  return pool->CancelJob(job);
}
