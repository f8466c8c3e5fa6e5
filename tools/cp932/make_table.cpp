// yojishot-cp932-table FILE
// Writes the CP932 table of cp932_table.h into FILE as C++ source. It asks
// this machine's iconv (glibc's "CP932") about every single byte, every pair
// of a lead and a trail byte, and every Unicode scalar value, so that the
// game reads and writes Shift_JIS on every platform exactly as glibc does on
// Linux. Anything the table's shape cannot say stops it with a message.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#ifdef __GLIBC__
#include <gnu/libc-version.h>
#endif

#include "cp932_table.h"
#include "media/utf8.h"

namespace {

using namespace cp932_table;

struct Converter {
  iconv_t cd;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {
    if (cd == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("this machine's iconv cannot convert from ") + from + " to " + to);
  }
  ~Converter() { iconv_close(cd); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
};

struct Answer {
  int error = 0;     // errno, 0 when all of the input was converted
  size_t taken = 0;  // the bytes of the input converted
  std::string out;
};

Answer Ask(const Converter& c, std::string_view in) {
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buffer[64];
  char* dst = buffer;
  size_t dstLeft = sizeof buffer;
  Answer a;
  if (iconv(c.cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) a.error = errno;
  a.taken = in.size() - srcLeft;
  a.out.assign(buffer, dst);
  return a;
}

std::string Hex(std::string_view bytes) {
  std::string text;
  char byte[4];
  for (unsigned char b : bytes) {
    std::snprintf(byte, sizeof byte, "%02X", b);
    text += byte;
  }
  return text;
}

[[noreturn]] void Unexpected(std::string_view in, const Answer& a, std::string_view why) {
  throw std::runtime_error("iconv's answer for " + Hex(in) + " (" + Hex(a.out) + ", " + std::to_string(a.taken) +
                           " bytes taken, " + (a.error ? std::strerror(a.error) : "no error") +
                           ") does not fit the table: " + std::string(why));
}

// The one character iconv read all of `in` as; kUndefined when it refused it.
uint16_t ReadOne(const Converter& toUtf8, std::string_view in) {
  const Answer a = Ask(toUtf8, in);
  if (a.error == EILSEQ && a.taken == 0) return kUndefined;
  if (a.error != 0 || a.taken != in.size()) Unexpected(in, a, "not one whole character");
  size_t at = 0;
  char32_t ch = 0;
  if (!media::NextCodePoint(a.out, at, ch) || at != a.out.size()) Unexpected(in, a, "not one character");
  if (ch >= kLeadByte) Unexpected(in, a, "a character the table cannot hold");
  return static_cast<uint16_t>(ch);
}

void ReadSingles(const Converter& toUtf8, uint16_t (&single)[256]) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string in(1, static_cast<char>(byte));
    const Answer a = Ask(toUtf8, in);
    single[byte] = a.error == EINVAL && a.taken == 0 ? kLeadByte : ReadOne(toUtf8, in);
  }
}

struct Pairs {
  uint8_t rowOfLead[256];
  std::vector<uint16_t> rows;  // kRowLength a row
};

Pairs ReadPairs(const Converter& toUtf8, const uint16_t (&single)[256]) {
  Pairs pairs;
  std::memset(pairs.rowOfLead, kNoRow, sizeof pairs.rowOfLead);
  for (int lead = 0; lead < 256; ++lead) {
    if (single[lead] != kLeadByte) continue;
    std::vector<uint16_t> row(kRowLength, kUndefined);
    bool any = false;
    for (int trail = 0; trail < 256; ++trail) {
      const std::string in{static_cast<char>(lead), static_cast<char>(trail)};
      const uint16_t ch = ReadOne(toUtf8, in);
      if (ch == kUndefined) continue;
      if (trail < kFirstTrail || trail > kLastTrail) Unexpected(in, Ask(toUtf8, in), "a trail byte outside the rows");
      row[trail - kFirstTrail] = ch;
      any = true;
    }
    if (!any) continue;
    if (pairs.rows.size() / kRowLength >= kNoRow) throw std::runtime_error("more lead bytes than the table can hold");
    pairs.rowOfLead[lead] = static_cast<uint8_t>(pairs.rows.size() / kRowLength);
    pairs.rows.insert(pairs.rows.end(), row.begin(), row.end());
  }
  return pairs;
}

struct Writing {
  std::vector<uint16_t> codesByChar;
  std::vector<uint16_t> oneWayChars, oneWayCodes;
  std::vector<Range> skipped;
};

uint16_t CodeChar(const Pairs& pairs, const uint16_t (&single)[256], uint16_t code) {
  if (code < 0x100) return single[code];
  const uint8_t row = pairs.rowOfLead[code >> 8];
  const int trail = code & 0xFF;
  if (row == kNoRow || trail < kFirstTrail || trail > kLastTrail) return kUndefined;
  return pairs.rows[row * kRowLength + trail - kFirstTrail];
}

enum class Written { Code, Nothing, Refused };

// What iconv writes for one character: a code, nothing at all, or a refusal.
Written WriteOne(const Converter& fromUtf8, char32_t ch, uint16_t& code) {
  std::string in;
  media::AppendUtf8(in, ch);
  const Answer a = Ask(fromUtf8, in);
  if (a.error == EILSEQ && a.taken == 0 && a.out.empty()) return Written::Refused;
  if (a.error == 0 && a.taken == in.size() && a.out.empty()) return Written::Nothing;
  if (a.error != 0 || a.taken != in.size() || a.out.empty() || a.out.size() > 2 || (a.out.size() == 2 && a.out[0] == 0))
    Unexpected(in, a, "not one code of one or two bytes");
  if (ch > 0xFFFF) Unexpected(in, a, "a character beyond the basic plane");
  const auto first = static_cast<unsigned char>(a.out[0]);
  code = a.out.size() == 1 ? first : static_cast<uint16_t>(first << 8 | static_cast<unsigned char>(a.out[1]));
  return Written::Code;
}

Writing AskWriting(const Converter& fromUtf8, const Pairs& pairs, const uint16_t (&single)[256]) {
  Writing w;
  for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
    if (ch >= 0xD800 && ch <= 0xDFFF) continue;  // no scalar values
    uint16_t code = 0;
    const Written written = WriteOne(fromUtf8, ch, code);
    if (written == Written::Refused) continue;
    if (written == Written::Nothing) {
      if (w.skipped.empty() || w.skipped.back().last + 1 != ch) w.skipped.push_back({ch, ch});
      w.skipped.back().last = ch;
    } else if (CodeChar(pairs, single, code) == ch) {
      w.codesByChar.push_back(code);
    } else {
      w.oneWayChars.push_back(static_cast<uint16_t>(ch));
      w.oneWayCodes.push_back(code);
    }
  }
  return w;
}

template <typename T>
void PutValues(std::ostream& out, const T* values, size_t count, int perLine) {
  char text[16];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(text, sizeof text, sizeof(T) == 1 ? "0x%02X," : "0x%04X,", static_cast<unsigned>(values[i]));
    out << (i % perLine == 0 ? "\n    " : " ") << text;
  }
  out << '\n';
}

std::string Source(const uint16_t (&single)[256], const Pairs& pairs, const Writing& w) {
  std::ostringstream out;
  out << "// Made by yojishot-cp932-table from the build machine's iconv";
#ifdef __GLIBC__
  out << " (glibc " << gnu_get_libc_version() << ")";
#endif
  out << ": do not edit.\n#include \"cp932_table.h\"\n\nnamespace cp932_table {\n\n";
  out << "const uint16_t kSingle[256] = {";
  PutValues(out, single, 256, 16);
  out << "};\n\nconst uint8_t kRowOfLead[256] = {";
  PutValues(out, pairs.rowOfLead, 256, 16);
  const size_t rowCount = pairs.rows.size() / kRowLength;
  out << "};\n\nconst uint16_t kRows[][kRowLength] = {\n";
  for (size_t row = 0; row < rowCount; ++row) {
    out << "  {";
    PutValues(out, pairs.rows.data() + row * kRowLength, kRowLength, 12);
    out << "  },\n";
  }
  out << "};\n\nconst uint16_t kCodesByChar[] = {";
  PutValues(out, w.codesByChar.data(), w.codesByChar.size(), 12);
  out << "};\nconst size_t kCodesByCharCount = " << w.codesByChar.size() << ";\n\nconst uint16_t kOneWayChars[] = {";
  PutValues(out, w.oneWayChars.data(), w.oneWayChars.size(), 12);
  out << "};\nconst uint16_t kOneWayCodes[] = {";
  PutValues(out, w.oneWayCodes.data(), w.oneWayCodes.size(), 12);
  out << "};\nconst size_t kOneWayCount = " << w.oneWayChars.size() << ";\n\nconst Range kSkipped[] = {\n";
  char range[40];
  for (const Range& r : w.skipped) {
    std::snprintf(range, sizeof range, "    {0x%05X, 0x%05X},\n", static_cast<unsigned>(r.first), static_cast<unsigned>(r.last));
    out << range;
  }
  out << "};\nconst size_t kSkippedCount = " << w.skipped.size() << ";\n\n}  // namespace cp932_table\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  try {
    const Converter toUtf8("UTF-8", "CP932"), fromUtf8("CP932", "UTF-8");
    uint16_t single[256];
    ReadSingles(toUtf8, single);
    const Pairs pairs = ReadPairs(toUtf8, single);
    const Writing writing = AskWriting(fromUtf8, pairs, single);
    const std::string source = Source(single, pairs, writing);
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    if (!(file << source) || !file.flush()) throw std::runtime_error(std::string("cannot write ") + argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "yojishot-cp932-table: %s\n", e.what());
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
