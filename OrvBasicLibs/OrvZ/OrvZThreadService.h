// The library's side of a thread pool. The pool itself belongs to the system services (it starts and
// manages the worker threads); the library only needs to hand it jobs and take back jobs that have
// not started, so it sees the pool through this interface. The pool is a shared object: the process
// keeps it in one of two slots, the default service (filled by the image-buffer host at its start
// and emptied at its end) and the service whose workers may use the desktop shell (filled by the
// application's start-up). Either slot may be empty; code that uses a service takes a reference to
// it through a copy of the slot's container first, so that the service outlives the call.
//
// What a service promises its callers:
// - InsertJob makes a job (OrvZThreadServiceJob) of the function, the context and the value, queues
//   it with the other values and hands it to the caller; 0, or 0xFFFF when the service has no
//   worker threads or did not queue the job (the caller's handle then stays empty).
// - CancelJob takes a job that is still queued out of the queue, marks it cancelled and answers 0;
//   for a job that has started (or ran, or was never queued), or when the service has no workers,
//   it answers 0xFFFF and changes nothing.
// - A worker marks a job started in the same step in which it takes it from the queue; a service
//   that stops cancels the jobs still queued. So a job that CancelJob refuses has started, and
//   waiting for its end (OrvZThreadServiceJob::WaitEnd) returns once it has run.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZThreadServiceJob.h"

#include <cstdint>

class OrvZThreadService : public OrvZObjContents {
 public:
  using JobFunction = OrvZThreadServiceJob::JobFunction;
  using JobHandle = OrvZObjContainer<OrvZThreadServiceJob>;
  using ServiceHandle = OrvZObjContainer<OrvZThreadService>;

  // Result of a refused or impossible request.
  static constexpr int16_t RESULT_REFUSED = static_cast<int16_t>(0xFFFF);

  OrvZThreadService();
  ~OrvZThreadService() override;
  OrvZThreadService(const OrvZThreadService&) = delete;
  OrvZThreadService& operator=(const OrvZThreadService&) = delete;

  // Queues a new job running function(context, value); `jobClass`, `order` and `delay` are the
  // service's scheduling values, passed through by the library unchanged. On success the job is
  // stored in `job` (when given). See the promises above.
  virtual int16_t InsertJob(JobHandle* job, JobFunction function, void* context, int32_t value, int32_t jobClass,
                            int32_t order, int64_t delay) = 0;
  // Takes a queued job back (see above). The handle is the caller's copy and is released on return.
  virtual int16_t CancelJob(JobHandle job) = 0;

  // The process-wide slots. They live until the process ends (never destroyed), so that code that
  // runs during exit still finds them.
  static ServiceHandle& DefaultService();
  static ServiceHandle& ShellService();

  // Queues a job on the default service: its InsertJob result, or -1 without a default service.
  // Handing a raw context pointer is reported as a failed check first (typed job insertion is
  // preferred); the job is inserted all the same.
  static int16_t InsJob(JobHandle* job, JobFunction function, void* jobData, int32_t value, int32_t jobClass,
                        int32_t order, int64_t delay);
  // Takes a queued job back from the default service: 0 when it was removed before it started,
  // 0xFFFF when it was not (or without a default service).
  static int16_t DelJob(JobHandle job);
};
