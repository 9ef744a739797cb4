#include "OrvBasicLibs/OrvY/OrvYDateTimeSpan.h"

#include <cmath>

namespace {

constexpr double kHalfSecond = 1.0 / 172800.0;

int64_t Truncate(double x) { return static_cast<int64_t>(std::trunc(x)); }

}  // namespace

OrvYDateTimeSpan::OrvYDateTimeSpan(double days)
    : m_span(days), m_status(std::fabs(days) <= MAX_DAYS ? STATUS_VALID : STATUS_INVALID) {}

OrvYDateTimeSpan::~OrvYDateTimeSpan() = default;

double OrvYDateTimeSpan::Rounded() const { return m_span >= 0.0 ? m_span + kHalfSecond : m_span - kHalfSecond; }

int32_t OrvYDateTimeSpan::GetDays() const {
  if (!IsValid()) return INVALID_COMPONENT;
  return static_cast<int32_t>(Truncate(Rounded()));
}

int32_t OrvYDateTimeSpan::GetHours() const {
  if (!IsValid()) return INVALID_COMPONENT;
  const double x = Rounded();
  return static_cast<int32_t>((Truncate(24.0 * x) - 24 * Truncate(x)) % 24);
}

int32_t OrvYDateTimeSpan::GetMinutes() const {
  if (!IsValid()) return INVALID_COMPONENT;
  const double x = Rounded();
  return static_cast<int32_t>((Truncate(1440.0 * x) - 60 * Truncate(24.0 * x)) % 60);
}

int32_t OrvYDateTimeSpan::GetSeconds() const {
  if (!IsValid()) return INVALID_COMPONENT;
  const double x = Rounded();
  return static_cast<int32_t>((Truncate(86400.0 * x) - 60 * Truncate(1440.0 * x)) % 60);
}
