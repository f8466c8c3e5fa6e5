#include "save/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace save {

namespace {

bool Convert(const char* to, const char* from, std::string_view in, std::string& out, size_t* stoppedAt = nullptr) {
  out.clear();
  if (stoppedAt) *stoppedAt = 0;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buffer[256];
  bool ok = true;
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, sizeof buffer - dstLeft);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      if (stoppedAt) *stoppedAt = in.size() - srcLeft;
      break;
    }
  }
  iconv_close(cd);
  return ok;
}

}  // namespace

bool Utf8ToCp932(std::string_view utf8, std::string& out) { return Convert("CP932", "UTF-8", utf8, out); }
bool Cp932ToUtf8(std::string_view cp932, std::string& out) { return Convert("UTF-8", "CP932", cp932, out); }
bool Cp932ToUtf8(std::string_view cp932, std::string& out, size_t& stoppedAt) {
  return Convert("UTF-8", "CP932", cp932, out, &stoppedAt);
}

}  // namespace save
