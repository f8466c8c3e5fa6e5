#include "media/warn.h"

#include <cstdio>

namespace media {

void Warn(std::string_view message) {
  std::fprintf(stderr, "yojishot: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace media
