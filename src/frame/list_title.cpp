#include "frame/list_title.h"

#include <string>
#include <vector>

#include "frame/page.h"
#include "frame/prompts.h"
#include "frame/text_style.h"
#include "game/blit.h"
#include "lists/choices.h"
#include "page/message_list.h"
#include "page/text_fit.h"

namespace frame {

namespace {

using page::FitText;

constexpr media::Color kChoiceColor{96, 32, 0};
constexpr media::Color kNoteColor{128, 0, 0};
constexpr int kHeaderX = 250;  // right of the page's name

void DrawHeader(const game::Game& g, media::Platform& p) {
  const lists::Choice& choice = *lists::Chosen(g);
  TextStyle(p, 20, true, kNavy);
  media::DrawText(p, 16, 6, "一覧のメッセージ");
  TextStyle(p, 13, true, kBlack);
  media::DrawText(p, kHeaderX, 3, FitText(choice.list.title, 13, page::kPanelRight - kHeaderX));
  const std::string state = choice.list.Playable()
                                ? "読み飛ばした行 " + std::to_string(choice.list.messages.size()) + "行"
                                : std::string("この一覧は選べません");
  TextStyle(p, 12, false, kBlack);
  media::DrawText(p, kHeaderX, 22, state);
}

void DrawMessages(const game::Game& g, media::Platform& p) {
  const std::vector<std::vector<std::string>> messages = page::WrappedMessages(g);
  const std::vector<page::Item> items = page::MessageItems(messages);
  const page::Span shown = page::OnScreen(items, g.Offer.messagesScroll);
  TextStyle(p, page::kMessagePoints, false, kBlack);
  int y = page::kListTop;
  for (int i = shown.first; i < shown.first + shown.count; ++i) {
    for (size_t k = 0; k < messages[i].size(); ++k)
      media::DrawText(p, page::kMessageX, y + 4 + page::kMessageLineHeight * static_cast<int>(k), messages[i][k]);
    y += items[i].height;
  }
  DrawMoreMarks(p, items, shown);
}

}  // namespace

void DrawListChoice(const game::Game& g, media::Platform& p) {
  if (!lists::ChoiceShown(g)) return;
  // Between the pictures (down to y 218) and the questions (from y 310).
  Style(p, 16, kChoiceColor);
  media::DrawText(p, 50, 236, FitText(lists::ChoiceLine(g), 16, 640 - 50 - 10));
  int y = 260;
  Style(p, 13, kNoteColor);
  for (const std::string& note : lists::ChoiceNotes(g)) {
    media::DrawText(p, 50, y, FitText(note, 13, 640 - 50 - 10));
    y += 20;
  }
}

void DrawListMessages(const game::Game& g, media::Platform& p) {
  const media::DrawState titleStyle = p.draw;
  game::BltSprite(p, 0, 0, media::Sprite::Haikei, media::kWait);
  DrawHeader(g, p);
  DrawPanel(p);
  DrawMessages(g, p);
  TextStyle(p, 12, true, kNavy);
  media::DrawText(p, 12, 455, Say(g, kListMessagesKeys));
  p.draw = titleStyle;
}

}  // namespace frame
