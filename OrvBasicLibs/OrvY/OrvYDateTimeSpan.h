// The difference of two date-and-time values, in days (the fraction being part of a day), with a
// validity status. Its components split the span into days, hours, minutes and seconds, rounded to
// the nearest second and all of the span's sign.
#pragma once

#include <cstdint>

class OrvYDateTimeSpan {
 public:
  static constexpr int32_t STATUS_VALID = 0;
  static constexpr int32_t STATUS_INVALID = 1;
  // What the component getters answer for an invalid span.
  static constexpr int32_t INVALID_COMPONENT = INT32_MIN;
  // Spans beyond this many days are invalid.
  static constexpr double MAX_DAYS = 3615897.0;

  OrvYDateTimeSpan() = default;
  // Valid when the span lies within MAX_DAYS either way.
  explicit OrvYDateTimeSpan(double days);
  OrvYDateTimeSpan(const OrvYDateTimeSpan&) = default;
  OrvYDateTimeSpan& operator=(const OrvYDateTimeSpan&) = default;
  virtual ~OrvYDateTimeSpan();

  bool IsValid() const { return m_status == STATUS_VALID; }
  int32_t GetDays() const;
  int32_t GetHours() const;
  int32_t GetMinutes() const;
  int32_t GetSeconds() const;

  double m_span = 0.0;
  int32_t m_status = STATUS_INVALID;

 private:
  // The span rounded by half a second away from zero.
  double Rounded() const;
};
