// A day of the calendar, as the local clock shows it.
#pragma once

namespace media {

struct Date {
  int year = 1970, month = 1, day = 1;
  bool operator==(const Date&) const = default;
};

// The day of the headless runs (tests, the sim) unless they set another, and
// of replayed recordings made before recordings kept the day.
inline constexpr Date kFixedDay{2026, 1, 1};

}  // namespace media
