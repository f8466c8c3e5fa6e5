/*
 * Draws the players' word-list choice under the title, and the full-screen page of the chosen
 * list's messages. The page saves the draw state when it starts and puts it back at the end, so
 * the title under it keeps its text style. The page/ functions wrap and measure the messages, and
 * only the span that the scroll position leaves on the panel is drawn. FitLine shortens a line by
 * cutting only its middle part.
 */
#include "frame/list_title.h"

#include <string>
#include <vector>

#include "frame/page.h"
#include "frame/prompts.h"
#include "frame/text_style.h"
#include "game/blit.h"
#include "lists/choices.h"
#include "media/path_names.h"
#include "page/message_list.h"
#include "page/text_fit.h"

namespace frame {

namespace {

using page::FitText;

constexpr media::Color kChoiceColor{96, 32, 0};
constexpr media::Color kNoteColor{128, 0, 0};
constexpr int kHeaderX = 300;  // right of the page's name, 「リストの読み込み結果」 at 20 points bold

void DrawHeader(const lists::Offer& offer, media::Platform& p) {
  const lists::Choice& choice = *lists::Chosen(offer);
  TextStyle(p, 20, true, kNavy);
  media::DrawText(p, 16, 6, "リストの読み込み結果");
  TextStyle(p, 13, true, kBlack);
  media::DrawText(p, kHeaderX, 3, FitText(choice.list.title, 13, page::kPanelRight - kHeaderX));
  // A playable list shows how many of its lines could not be read; one that cannot be played says
  // so instead.
  const std::string state = choice.list.Playable()
                                ? "読み込めなかった行 " + std::to_string(choice.list.messages.size()) + "行"
                                : std::string("このリストは使えません");
  TextStyle(p, 12, false, kBlack);
  // The file, for the player who opens it to mend it.
  media::DrawText(p, kHeaderX, 22,
                  FitLine({state + "（", std::string(media::BaseName(choice.list.file)), "）"}, 12,
                          page::kPanelRight - kHeaderX));
}

void DrawMessages(const lists::Offer& offer, media::Platform& p) {
  // Wrapping gives each message its lines, and the items give their heights. From these and the
  // scroll position, OnScreen picks what fits on the panel.
  const std::vector<std::vector<std::string>> messages = page::WrappedMessages(offer);
  const std::vector<page::Item> items = page::MessageItems(messages);
  const page::Span shown = page::OnScreen(items, offer.messagesScroll);
  TextStyle(p, page::kMessagePoints, false, kBlack);
  int y = page::kListTop;
  // y moves down by each item's height, while the lines inside one item are kMessageLineHeight
  // apart.
  for (int i = shown.first; i < shown.first + shown.count; ++i) {
    for (size_t k = 0; k < messages[i].size(); ++k)
      media::DrawText(p, page::kMessageX, y + 4 + page::kMessageLineHeight * static_cast<int>(k), messages[i][k]);
    y += items[i].height;
  }
  DrawMoreMarks(p, items, shown);
}

}  // namespace

std::string FitLine(const lists::TitleText& text, int points, int width) {
  return page::FitMiddle(text.head, text.middle, text.tail, points, width);
}

void DrawListChoice(const lists::Play& play, media::Platform& p) {
  if (!lists::ChoiceShown(play.offer)) return;
  // Between the pictures (down to y 218) and the questions (from y 310).
  Style(p, 16, kChoiceColor);
  media::DrawText(p, 50, 236, FitLine(lists::ChoiceLine(play), 16, 640 - 50 - 10));
  int y = 260;
  Style(p, 13, kNoteColor);
  // Each note goes on its own line, 20 pixels below the one before, cut to the same 580-pixel
  // width as the choice line.
  for (const lists::TitleText& note : lists::ChoiceNotes(play)) {
    media::DrawText(p, 50, y, FitLine(note, 13, 640 - 50 - 10));
    y += 20;
  }
}

void DrawListMessages(const lists::Play& play, media::Platform& p) {
  // Saved here so that the title's text style is back once this page's frame is done.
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
