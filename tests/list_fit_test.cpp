// Word lists against the real face and the game's own places: widths as the
// canvas renders them, the characters the face has, the rooms beside what
// the frame really draws, the built-in table, and the example lists.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/idiom_table.h"
#include "lists/list_layout.h"
#include "media/font_lookup.h"
#include "media/font_metrics.h"
#include "page/page.h"
#include "test_support.h"

namespace {

using media::RecordedText;
using testing_support::HeadlessGame;

lists::TextMetrics GameFace() {
  std::string error;
  std::optional<lists::TextMetrics> metrics = media::FontMetrics(media::FindGameFont(testing_support::BuildDir() + "/data/"), error);
  if (!metrics) throw std::runtime_error(error);
  return *metrics;
}

TEST(FontMetrics, WidthsAreWhatTheCanvasRenders) {
  const lists::TextMetrics face = GameFace();  // keeps the renderer started
  const std::string file = media::FindGameFont(testing_support::BuildDir() + "/data/");
  for (const char* text : {"一期一会", "いちごいちえ", "LOVE", "love and peace", "々", "ａｂ１", "一生に一度の出会い、大切に。",
                           "𩸽"}) {
    for (int points : {12, 13, 20}) {
      TTF_Font* font = media::OpenFontAtSize(file, points);
      ASSERT_NE(font, nullptr);
      SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text, {0, 0, 0, 255});
      ASSERT_NE(rendered, nullptr);
      SCOPED_TRACE(std::string(text) + " at " + std::to_string(points));
      EXPECT_EQ(face.width(text, points, false), rendered->w);
      EXPECT_EQ(face.width(text, points, true), rendered->w + media::kBoldExtraWidth);
      SDL_FreeSurface(rendered);
      TTF_CloseFont(font);
    }
  }
  EXPECT_EQ(face.width("", 12, true), 0);  // the canvas draws nothing
  EXPECT_EQ(face.width("国国国", 12, false), 48);  // 12 points is a 16-pixel em
}

// The face adds up the advances of characters whose ink stays inside them,
// rather than laying out every text again: it must come to what SDL_ttf
// lays out for every text the game shows and every pair of ASCII letters.
TEST(FontMetrics, AddedUpWidthsAreTheLaidOutWidths) {
  const lists::TextMetrics face = GameFace();
  const std::string file = media::FindGameFont(testing_support::BuildDir() + "/data/");
  std::vector<std::string> texts;
  for (const game::IdiomRow& row : game::kIdiomTable) texts.insert(texts.end(), {row.idiom, row.reading, row.meaning});
  // Marks and invisible characters, which shaping takes out of the sum.
  texts.insert(texts.end(), {"か\u3099き", "a\u0301b", "a\u00ADb", "ab\u200B", "ｶﾞｷﾞ", "か゛", "\u3099"});
  for (char a = ' '; a <= '~'; ++a)
    for (char b = ' '; b <= '~'; ++b) texts.push_back({a, b, 'x'});
  for (int points : {12, 13}) {
    TTF_Font* font = media::OpenFontAtSize(file, points);
    ASSERT_NE(font, nullptr);
    for (const std::string& text : texts) {
      int w = 0, h = 0;
      ASSERT_EQ(TTF_SizeUTF8(font, text.c_str(), &w, &h), 0);
      ASSERT_EQ(face.width(text, points, false), w) << text << " at " << points;
    }
    TTF_CloseFont(font);
  }
}

TEST(FontMetrics, DrawableAreTheCharactersTheFaceHas) {
  const lists::TextMetrics face = GameFace();
  for (char32_t cp : {U'一', U'あ', U'ア', U'々', U'ー', U'A', U'z', U'é', U'０', U'ｱ', U'𩸽'}) EXPECT_TRUE(face.drawable(cp)) << static_cast<uint32_t>(cp);
  for (char32_t cp : {U'\U0001F600', U'\uE000', U'\U00020BB7', U'\u200B', U'\t'}) EXPECT_FALSE(face.drawable(cp)) << static_cast<uint32_t>(cp);
}

TEST(FontMetrics, AFaceThatWillNotOpenIsAnError) {
  std::string error;
  EXPECT_FALSE(media::FontMetrics("/nonexistent/face.ttf", error));
  EXPECT_NE(error.find("/nonexistent/face.ttf"), std::string::npos) << error;
}

TEST(ListLayout, EveryBuiltInReadingAndMeaningFits) {
  std::string tsv;
  for (const game::IdiomRow& row : game::kIdiomTable)
    tsv += std::string(row.idiom) + "\t" + row.reading + "\t" + row.meaning + "\n";
  const lists::WordList list = lists::ReadWordList("built-in.tsv", tsv, GameFace(), lists::ListLayout());
  EXPECT_EQ(list.entries.size(), game::kIdiomTable.size());
  for (const lists::Message& message : list.messages) ADD_FAILURE() << message.english;
}

const RecordedText* DrawnText(const std::vector<RecordedText>& texts, const std::string& text, int x) {
  for (const RecordedText& t : texts)
    if (t.text == text && t.x == x) return &t;
  return nullptr;
}

// The room of a place ends before anything else drawn on its line.
void ExpectRoomBeside(const RecordedText& shown, const lists::Room& room, const std::vector<RecordedText>& texts,
                      int rightEdge) {
  SCOPED_TRACE(room.where.english);
  EXPECT_EQ(shown.points, room.points);
  EXPECT_EQ(shown.bold, room.bold);
  const int end = shown.x + room.width;
  EXPECT_LE(end, rightEdge);
  const int height = shown.points * 4 / 3;
  for (const RecordedText& t : texts) {
    const bool sameLine = t.y < shown.y + height && shown.y < t.y + t.points * 4 / 3;
    if (&t != &shown && sameLine && t.x > shown.x) {
      EXPECT_LT(end, t.x) << t.text;
    }
  }
}

TEST(ListLayout, TheRoomsAreWhereTheFrameDrawsReadingsAndMeanings) {
  const lists::Layout layout = lists::ListLayout();
  ASSERT_EQ(layout.reading.size(), 2u);
  ASSERT_EQ(layout.meaning.size(), 2u);

  HeadlessGame play;
  testing_support::screens::PlayWithWords(play);
  play.Frames(1);
  const std::vector<RecordedText> withHints = play.Texts();
  const RecordedText* hint = DrawnText(withHints, play.g.HintText, 5);
  ASSERT_NE(hint, nullptr);
  ExpectRoomBeside(*hint, layout.meaning[0], withHints, 640 - hint->x);

  play.g.HintMode = 2;  // without hints: the reading and meaning of the row solved last
  play.Frames(1);
  const std::vector<RecordedText> noHints = play.Texts();
  const RecordedText* reading = DrawnText(noHints, play.g.LastReading, 5);
  const RecordedText* meaning = DrawnText(noHints, play.g.HintText, 5);
  ASSERT_NE(reading, nullptr);
  ASSERT_NE(meaning, nullptr);
  ExpectRoomBeside(*reading, layout.reading[0], noHints, 640 - reading->x);
  ExpectRoomBeside(*meaning, layout.meaning[0], noHints, 640 - meaning->x);

  HeadlessGame end;
  testing_support::screens::GameClear(end);
  page::Open(end.play, page::Which::Review);
  end.Frames(1);
  const std::vector<RecordedText> review = end.Texts();
  const int16_t first = end.g.History.draws.at(0).idiom;
  const RecordedText* reviewReading = DrawnText(review, end.g.Reading[first], 232);
  const RecordedText* reviewMeaning = DrawnText(review, end.g.Meaning[first], 20);
  ASSERT_NE(reviewReading, nullptr);
  ASSERT_NE(reviewMeaning, nullptr);
  ExpectRoomBeside(*reviewReading, layout.reading[1], review, 640);
  // The panel's frame, 2 pixels wide, is centred on x 631.
  ExpectRoomBeside(*reviewMeaning, layout.meaning[1], review, 630);
}

TEST(ExampleLists, TheTsvAndTheExcelCsvHoldTheSameList) {
  const lists::TextMetrics face = GameFace();
  const lists::Layout layout = lists::ListLayout();
  const std::string dir = testing_support::SourceDir() + "/docs/examples/";
  const lists::WordList tsv =
      lists::ReadWordList("yojijukugo.tsv", testing_support::ReadBytes(dir + "yojijukugo.tsv"), face, layout);
  const std::string csvBytes = testing_support::ReadBytes(dir + "yojijukugo-excel.csv");
  const lists::WordList csv = lists::ReadWordList("yojijukugo-excel.csv", csvBytes, face, layout);
  EXPECT_TRUE(tsv.messages.empty()) << tsv.messages[0].english;
  EXPECT_TRUE(csv.messages.empty()) << csv.messages[0].english;
  EXPECT_GE(tsv.entries.size(), 12u);
  EXPECT_EQ(lists::ListDigest(tsv.entries), lists::ListDigest(csv.entries));
  EXPECT_EQ(tsv.title, csv.title);
  // As Excel writes it: Shift_JIS, CR LF, a meaning with a comma in quotes.
  EXPECT_EQ(csvBytes.find("\xEF\xBB\xBF"), std::string::npos);
  EXPECT_NE(csvBytes.find("\r\n"), std::string::npos);
  EXPECT_EQ(csvBytes.find("\n"), csvBytes.find("\r\n") + 1);
  bool comma = false;
  for (const lists::Entry& e : csv.entries) comma = comma || e.meaning.find(',') != std::string::npos;
  EXPECT_TRUE(comma);
}

}  // namespace
