#include "frame/list_title.h"

#include <algorithm>

#include "frame/page.h"
#include "frame/prompts.h"
#include "frame/text_style.h"
#include "game/blit.h"
#include "lists/choices.h"
#include "media/path_names.h"
#include "media/utf8.h"

namespace frame {

namespace {

constexpr media::Color kChoiceColor{96, 32, 0};
constexpr media::Color kNoteColor{128, 0, 0};
constexpr int kMessagePoints = 12;
constexpr int kLineHeight = 17;
constexpr int kItemGap = 8;
constexpr int kTextX = 20;
constexpr int kTextWidth = kPanelRight - 10 - kTextX;
constexpr int kHeaderX = 300;  // right of the page's name, 「リストの読み込み結果」 at 20 points bold

// A pixel wider than the face draws it rather than narrower.
int CharWidth(std::string_view ch, int points) {
  const int full = (points * 4 + 2) / 3;  // the em at 96 dots per inch
  size_t at = 0;
  char32_t c = 0xFFFD;
  media::NextCodePoint(ch, at, c);
  const bool half = c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F);
  return half ? (full + 1) / 2 : full;
}

// The first character of a UTF-8 text, and the text after it.
std::string_view TakeChar(std::string_view& text) {
  const std::string_view ch = media::CodePointAt(text, 0);
  text.remove_prefix(ch.size());
  return ch;
}

int Width(std::string_view text, int points) {
  int width = 0;
  while (!text.empty()) width += CharWidth(TakeChar(text), points);
  return width;
}

std::vector<std::vector<std::string>> WrappedMessages(const lists::Offer& offer) {
  std::vector<std::vector<std::string>> items;
  for (const std::string& message : lists::ChosenMessages(offer)) items.push_back(WrapText(message, kMessagePoints, kTextWidth));
  return items;
}

std::vector<PageItem> PageItems(const std::vector<std::vector<std::string>>& items) {
  std::vector<PageItem> page;
  for (const auto& lines : items) page.push_back({static_cast<int>(lines.size()) * kLineHeight + kItemGap, false});
  return page;
}

std::vector<PageItem> MessageItems(const lists::Offer& offer) { return PageItems(WrappedMessages(offer)); }

PagePlace Place(lists::Offer& offer) { return {offer.messagesScroll, offer.messagesPageOrigin}; }

void DrawHeader(const lists::Offer& offer, media::Platform& p) {
  const lists::Choice& choice = *lists::Chosen(offer);
  TextStyle(p, 20, true, kNavy);
  media::DrawText(p, 16, 6, "リストの読み込み結果");
  TextStyle(p, 13, true, kBlack);
  media::DrawText(p, kHeaderX, 3, FitText(choice.list.title, 13, kPanelRight - kHeaderX));
  const std::string state = choice.list.Playable()
                                ? "読み込めなかった行 " + std::to_string(choice.list.messages.size()) + "行"
                                : std::string("このリストは使えません");
  TextStyle(p, 12, false, kBlack);
  // The file, for the player who opens it to mend it.
  media::DrawText(p, kHeaderX, 22,
                  FitLine({state + "（", std::string(media::BaseName(choice.list.file)), "）"}, 12,
                          kPanelRight - kHeaderX));
}

void DrawMessages(const lists::Offer& offer, media::Platform& p) {
  const std::vector<std::vector<std::string>> items = WrappedMessages(offer);
  const std::vector<PageItem> page = PageItems(items);
  const int first = std::clamp<int>(offer.messagesScroll, 0, LastFirst(page));
  const int count = FitFrom(page, first);
  TextStyle(p, kMessagePoints, false, kBlack);
  int y = kListTop;
  for (int i = first; i < first + count; ++i) {
    for (size_t k = 0; k < items[i].size(); ++k) media::DrawText(p, kTextX, y + 4 + kLineHeight * static_cast<int>(k), items[i][k]);
    y += page[i].height;
  }
  DrawMoreMarks(p, first > 0, first + count < static_cast<int>(items.size()));
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, int points, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t lastSpace = std::string::npos;  // in `line`, just after a space
  while (!text.empty()) {
    const std::string_view ch = TakeChar(text);
    if (!line.empty() && Width(line, points) + CharWidth(ch, points) > width) {
      // After a space in the second half of the line, or right here.
      const bool atSpace = lastSpace != std::string::npos && lastSpace * 2 >= line.size();
      lines.push_back(atSpace ? line.substr(0, lastSpace) : line);
      line = atSpace ? line.substr(lastSpace) : std::string();
      lastSpace = std::string::npos;
    }
    line += ch;
    if (ch == " ") lastSpace = line.size();
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

std::string FitLine(const lists::TitleText& text, int points, int width) {
  const int room = width - Width(text.head, points) - Width(text.tail, points);
  return text.head + FitText(text.middle, points, std::max(room, 0)) + text.tail;
}

std::string FitText(std::string_view text, int points, int width) {
  static constexpr std::string_view kEllipsis = "…";
  if (Width(text, points) <= width) return std::string(text);
  std::string fitted;
  int used = CharWidth(kEllipsis, points);
  while (!text.empty()) {
    const std::string_view ch = TakeChar(text);
    used += CharWidth(ch, points);
    if (used > width) break;
    fitted += ch;
  }
  return fitted + std::string(kEllipsis);
}

void DrawListChoice(const lists::Play& play, media::Platform& p) {
  if (!lists::ChoiceShown(play.offer)) return;
  // Between the pictures (down to y 218) and the questions (from y 310).
  Style(p, 16, kChoiceColor);
  media::DrawText(p, 50, 236, FitLine(lists::ChoiceLine(play), 16, 640 - 50 - 10));
  int y = 260;
  Style(p, 13, kNoteColor);
  for (const lists::TitleText& note : lists::ChoiceNotes(play)) {
    media::DrawText(p, 50, y, FitLine(note, 13, 640 - 50 - 10));
    y += 20;
  }
}

void OpenListMessages(lists::Play& play) {
  if (play.game.TitleShown == game::kSet && !lists::ChosenMessages(play.offer).empty()) play.offer.messagesShown = true;
}

void CloseListMessages(lists::Offer& offer) { offer.messagesShown = false; }

void ScrollListMessages(lists::Offer& offer, int items) {
  MoveTo(MessageItems(offer), Place(offer), offer.messagesScroll + items);
}

void PageListMessages(lists::Offer& offer, int pages) { TurnPages(MessageItems(offer), Place(offer), pages); }

void ListMessagesToTop(lists::Offer& offer) { MoveTo(MessageItems(offer), Place(offer), 0); }

void ListMessagesToBottom(lists::Offer& offer) {
  const std::vector<PageItem> page = MessageItems(offer);
  MoveTo(page, Place(offer), LastFirst(page));
}

void DrawListMessages(const lists::Play& play, media::Platform& p) {
  const media::DrawState titleStyle = p.draw;
  game::BltSprite(p, 0, 0, media::Sprite::Haikei, media::kWait);
  DrawHeader(play.offer, p);
  DrawPanel(p);
  DrawMessages(play.offer, p);
  TextStyle(p, 12, true, kNavy);
  media::DrawText(p, 12, 455, Say(play.game, kListMessagesKeys));
  p.draw = titleStyle;
}

}  // namespace frame
