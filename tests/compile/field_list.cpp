// Compiled by ctest, never linked: a field list as complete as the game's
// must compile, and one that leaves a field out or names one twice must
// stop the build at its static_assert. FIELD_LIST picks the list.
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "state/field_list.h"

using state::Field;

enum class Kind : short { One, Two };
struct Point {
  short x = 0, y = 0;
};

// Fields of the kinds game::Game has: a nested struct, fixed and growing
// arrays, text, numbers and flags with their defaults, an enum.
struct Sample {
  Point at;
  std::array<Point, 3> points;
  std::vector<std::string> words = std::vector<std::string>(4);
  std::string text;
  int score = 0;
  short lives = 0;
  bool failed = false;
  Kind kind = Kind::One;
};
static_assert(state::FieldCount<Sample>() == 8);

#if FIELD_LIST == 0  // complete
constexpr std::tuple kList{Field{"At", &Sample::at},       Field{"Points", &Sample::points},
                           Field{"Words", &Sample::words}, Field{"Text", &Sample::text},
                           Field{"Score", &Sample::score}, Field{"Lives", &Sample::lives},
                           Field{"Failed", &Sample::failed}, Field{"Kind", &Sample::kind}};
#elif FIELD_LIST == 1  // `failed` left out
constexpr std::tuple kList{Field{"At", &Sample::at},       Field{"Points", &Sample::points},
                           Field{"Words", &Sample::words}, Field{"Text", &Sample::text},
                           Field{"Score", &Sample::score}, Field{"Lives", &Sample::lives},
                           Field{"Kind", &Sample::kind}};
#elif FIELD_LIST == 2  // `failed` left out, `lives` named twice: the length alone is right
constexpr std::tuple kList{Field{"At", &Sample::at},       Field{"Points", &Sample::points},
                           Field{"Words", &Sample::words}, Field{"Text", &Sample::text},
                           Field{"Score", &Sample::score}, Field{"Lives", &Sample::lives},
                           Field{"Lives2", &Sample::lives}, Field{"Kind", &Sample::kind}};
#endif

static_assert(state::NamesEveryField<Sample>(kList), "the list names every field of Sample once");
