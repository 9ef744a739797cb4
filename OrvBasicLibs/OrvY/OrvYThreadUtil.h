// Process-wide thread and processor functions of the system layer: the processor count, the APIC
// id of the running processor, the ideal processor, the timer period, thread priorities by
// priority type, and thread names for the debugger.
//
// Priority types are the library's portable thread priorities: 10 (idle) to 16 (time critical),
// 13 normal and the default of every thread; 0 means "leave as it is".
//
// Thread names reach the debugger only while the debugger flag is set (the application shell sets
// it at start-up when a debugger is attached): naming costs a system call, and the thread pool
// renames its workers on every change between sleeping and running.
#pragma once

#include <cstdint>

// Priority types.
inline constexpr int32_t ORVY_PRIORITY_KEEP = 0;
inline constexpr int32_t ORVY_PRIORITY_IDLE = 10;
inline constexpr int32_t ORVY_PRIORITY_LOWEST = 11;
inline constexpr int32_t ORVY_PRIORITY_BELOW_NORMAL = 12;
inline constexpr int32_t ORVY_PRIORITY_NORMAL = 13;
inline constexpr int32_t ORVY_PRIORITY_ABOVE_NORMAL = 14;
inline constexpr int32_t ORVY_PRIORITY_HIGHEST = 15;
inline constexpr int32_t ORVY_PRIORITY_TIME_CRITICAL = 16;

// Status of a thread that could not be created.
inline constexpr int16_t ORVY_THREAD_CREATE_FAILED = -11001;

// Logical processors the process may use, asked once and then kept.
int32_t OrvYGetProcessorCount();
// The processor count as far as it is known: -1 until OrvYGetProcessorCount was first called.
// The shell thread service starts with it as its worker limit.
int32_t OrvYGetKnownProcessorCount();

// Initial APIC id of the processor running the caller (CPUID leaf 1, EBX bits 31..24); -1 when the
// processor does not report hyper-threading (asked once and then kept).
int32_t OrvYGetCurrentApicId();

// The ideal processor of the calling thread, or -1 (always on Linux, which has no such hint).
int32_t OrvYGetIdealProcessor();
// Sets the calling thread's ideal processor: 0, or -1 when it cannot be set (always on Linux).
int32_t OrvYSetIdealProcessor(int32_t processor);

// Begins the finest timer period the system offers: 0, or -1 when a period is already in force
// or the system refuses. Paired with OrvYEndTimerPeriod by one owner (the image-buffer host).
int32_t OrvYBeginTimerPeriod();
// Ends the period begun by OrvYBeginTimerPeriod: 0, or -1 when none is in force or the system
// refuses (the period then stays recorded).
int32_t OrvYEndTimerPeriod();

// Sets the calling thread's priority: 0 when set, 1 for type 0 (nothing done), -1 for any type
// outside 0 and 10..16.
int32_t OrvYSetCurrentThreadPriority(int32_t priorityType);
// The Windows priority of a priority type; THREAD_PRIORITY_NORMAL for every value outside 10..16.
int32_t OrvYGetWindowsThreadPriority(int32_t priorityType);

// The debugger flag.
void OrvYSetDebuggerAttached(bool attached);
bool OrvYIsDebuggerAttached();

// Names the thread with kernel id `threadId` (the system keeps at most 15 bytes of it).
void OrvYSetDebuggerThreadName(uint32_t threadId, const char* name);
// Names the calling thread when the debugger flag is set.
void OrvYNameCurrentThread(const char* name);
