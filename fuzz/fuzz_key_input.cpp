// Key streams into the editors and dialogues: the order line, the centre count, the yes/no
// question and the line input. Whatever the keys, every value that comes out lies within its
// bounds, the screen shows exactly that value where the field began, nothing left of the field
// is touched, and the cursor never leaves the window. The end of the keys ends the run with
// exit code 2; the fuzzer then starts the next input.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "console/centre_count_entry.h"
#include "console/console.h"
#include "console/number_text.h"
#include "console/order_line_editor.h"
#include "console/primitives.h"
#include "console/screen.h"
#include "console/test_terminal.h"
#include "fuzz_support.h"
#include "orders/order_limits.h"
#include "state/game_state.h"
#include "state/run_end.h"
#include "support/console_fixture.h"

namespace {

enum class Dialogue { kOrderLine, kCentreCount, kYesNo, kLine };

struct Field {
  int column = 1;
  int line = 1;
};

// The characters from the field's start that are shown in the input colours.
std::string InputText(Field at) {
  std::string text;
  for (int x = at.column; x <= kScreenColumns; ++x) {
    const Cell cell = ScreenCell(x, at.line);
    if (cell.attr != kInputAttr) break;
    text.push_back(static_cast<char>(cell.ch));
  }
  return text;
}

void CheckBlankFrom(int column, int line, const char* what) {
  for (int x = column; x <= kScreenColumns; ++x) {
    if (ScreenCell(x, line).ch != ' ') Fail(what, std::string(ScreenLine(line)));
  }
}

void CheckLeftUntouched(Field at) {
  if (at.column > 1 && ScreenCell(at.column - 1, at.line).ch != ' ') {
    Fail("the field wrote left of its start", std::string(ScreenLine(at.line)));
  }
}

// A signed decimal as the order line shows it.
bool ParseShown(const std::string& text, int64_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
    if (value > (int64_t{1} << 32)) return false;
  }
  if (negative) value = -value;
  return true;
}

// One call's field and bounds, drawn before the keys so that the keys are the rest of the data.
struct Call {
  Field at;
  int32_t lower = 0;
  int32_t upper = kPurchaseLimit;
  int16_t totalCentres = 0;
};

Call DrawCall(FuzzedDataProvider& params, Dialogue dialogue) {
  // The widest field still fits its line: an order of 11 characters, a count of 8, the prompt
  // of 9; a line of 126 characters fits when it starts no lower than line 22.
  const int lastColumn = dialogue == Dialogue::kOrderLine     ? 69
                         : dialogue == Dialogue::kCentreCount ? 72
                         : dialogue == Dialogue::kYesNo       ? 71
                                                              : kScreenColumns;
  const int lastLine = dialogue == Dialogue::kLine ? 22 : kScreenLines;
  Call call;
  call.at.column = params.ConsumeIntegralInRange<int>(1, lastColumn);
  call.at.line = params.ConsumeIntegralInRange<int>(1, lastLine);
  if (params.ConsumeBool()) {
    // The bounds the order dialogue passes, from a holding of any size.
    call.lower = -LargestSale(params.ConsumeIntegral<int32_t>());
  } else {
    call.lower = params.ConsumeIntegralInRange<int32_t>(std::numeric_limits<int32_t>::min(), 0);
    call.upper = params.ConsumeIntegralInRange<int32_t>(0, std::numeric_limits<int32_t>::max());
  }
  // Mostly totals a game file can hold; now and then a negative one, which must stop the run
  // instead of waiting for a number that cannot be typed.
  call.totalCentres = params.ConsumeProbability<float>() < 0.05f
                          ? params.ConsumeIntegralInRange<int16_t>(-32768, -1)
                          : params.ConsumeIntegralInRange<int16_t>(0, 32767);
  return call;
}

void OrderLine(const Call& call) {
  int32_t order = 12345678;
  EditOrderLine(order, call.lower, call.upper);
  if (order < call.lower || order > call.upper) {
    Fail("order outside its bounds", std::to_string(call.lower) + " <= " + std::to_string(order) +
                                         " <= " + std::to_string(call.upper));
  }
  const std::string shown = InputText(call.at);
  int64_t value = 0;
  if (!ParseShown(shown, value) || value != order) {
    Fail("the line does not show the order", shown + " / " + std::to_string(order));
  }
  if (screen.x != call.at.column + static_cast<int>(shown.size()) || screen.y != call.at.line) {
    Fail("the cursor is not behind the order");
  }
  CheckBlankFrom(screen.x, call.at.line, "something stays right of the order");
  CheckLeftUntouched(call.at);
}

void CentreCount(const Call& call) {
  game.totalCentres = call.totalCentres;
  const int32_t bound = game.totalCentres != 0 ? game.totalCentres : 32767;
  int32_t count = -1;
  try {
    EnterCentreCount(count);
  } catch (const RunEnd& end) {
    if (game.totalCentres < 0 && end.exitCode == kExitError) return;
    throw;
  }
  if (game.totalCentres < 0) Fail("a count was entered under a negative total");
  if (count < 0 || count > bound) Fail("count outside its bound", std::to_string(count));
  const std::string shown = InputText(call.at);
  if (shown.size() < 8 || shown.substr(0, 8) != IntText(count, 8)) {
    Fail("the field does not show the count", shown);
  }
  if (screen.x != call.at.column + 8 || screen.y != call.at.line) {
    Fail("the cursor is not behind the field");
  }
  CheckBlankFrom(screen.x, call.at.line, "something stays right of the field");
  CheckLeftUntouched(call.at);
}

void YesNo(Field at) {
  AskYesNo();
  // The prompt's line ends; on the last line the window scrolls it up by one.
  const int promptLine = at.line == kScreenLines ? kScreenLines - 1 : at.line;
  if (screen.x != 1 || screen.y != promptLine + 1) Fail("the cursor is not on the next line");
  const std::string_view text = ScreenLine(promptLine);
  if (text.substr(static_cast<std::size_t>(at.column - 1), 9) != " (j/n) : ") {
    Fail("the prompt is not shown", std::string(text));
  }
  CheckBlankFrom(at.column + 9, promptLine, "the answer was echoed");
}

void Line(Field at) {
  SetInputColours();
  const std::string typed = ReadLine();
  SetNormalColours();
  if (typed.size() > kReadLineMax) Fail("the line is too long", std::to_string(typed.size()));
  for (char c : typed) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) Fail("a control character in the line", std::to_string(b));
  }
  // The echo runs from the field's start, wrapping at column 80.
  const int end = at.column - 1 + static_cast<int>(typed.size());
  for (int i = 0; i < static_cast<int>(typed.size()); ++i) {
    const int cell = at.column - 1 + i;
    if (ScreenCell(cell % kScreenColumns + 1, at.line + cell / kScreenColumns).ch !=
        static_cast<unsigned char>(typed[static_cast<std::size_t>(i)])) {
      Fail("the screen does not show the line", typed);
    }
  }
  CheckBlankFrom(end % kScreenColumns + 1, at.line + end / kScreenColumns,
                 "an erased character stays on the screen");
  if (screen.x != 1 || screen.y != at.line + end / kScreenColumns + 1) {
    Fail("the cursor is not at the start of the next line");
  }
}

constexpr int kMaxCalls = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider params(data, size);
  const auto dialogue = static_cast<Dialogue>(params.ConsumeIntegralInRange<int>(0, 3));
  const int calls = params.ConsumeIntegralInRange<int>(1, kMaxCalls);
  Call plan[kMaxCalls];
  for (int i = 0; i < calls; ++i) plan[i] = DrawCall(params, dialogue);
  StartTestConsole(params.ConsumeRemainingBytesAsString());

  try {
    for (int i = 0; i < calls; ++i) {
      // One call after the other reads on in the same keys, as the dialogues do.
      ClearScreen();
      GotoXY(plan[i].at.column, plan[i].at.line);
      switch (dialogue) {
        case Dialogue::kOrderLine:
          OrderLine(plan[i]);
          break;
        case Dialogue::kCentreCount:
          CentreCount(plan[i]);
          break;
        case Dialogue::kYesNo:
          YesNo(plan[i].at);
          break;
        case Dialogue::kLine:
          Line(plan[i].at);
          break;
      }
      if (screen.attr != kNormalAttr) Fail("the normal colours are not back");
      CheckCursorMoves(TakeMirrorOutput());
    }
  } catch (const RunEnd& end) {
    if (end.exitCode != kExitInputEnded) Fail("the keys ended the run with the wrong code");
  }
  CheckCursorMoves(TakeMirrorOutput());
  return 0;
}
