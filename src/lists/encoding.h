// Which of the encodings Japanese users' tools write a list's bytes are in,
// and the text in UTF-8. Bytes that could be read more than one way, or only
// as garbage, are refused rather than shown as mojibake.
#pragma once

#include <string>
#include <string_view>

#include "lists/message.h"

namespace lists {

struct DecodedText {
  std::string utf8;     // the text without its byte-order mark
  Message refusal;      // why the bytes are no text the game reads; empty when they are
};

// UTF-8 with or without a byte-order mark; UTF-16 LE or BE with one; else
// strict Shift_JIS (CP932), when no line of it reads as UTF-8 instead.
DecodedText DecodeListBytes(std::string_view bytes);

}  // namespace lists
