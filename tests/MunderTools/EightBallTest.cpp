// The demonstration tool: its answers from a fixed seed, its dialog, its mark-up and its properties.
#include "mundertools/EightBall.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "com/Dispatch.h"
#include "com/Variant.h"

namespace {

using tellmar::com::Bstr;
using tellmar::com::ComPtr;
using tellmar::com::Variant;
using tellmar::mundertools::CEightBall;
using tellmar::mundertools::EightBallDialogModel;
using tellmar::mundertools::kEightBallAnswers;

// A constant tick lets a test repeat a ball's seeding with std::srand and so predict its answer.
DWORD FixedTick() { return 4242; }

// The dialog as a test drives it: a number of shakes, then how it ends; what it showed.
struct ScriptedDialog {
  int shakes = 0;
  // Cancel is the default ending, so a test that expects S_OK has to set kEightBallOk itself.
  int ending = tellmar::mundertools::kEightBallCancel;
  std::vector<std::string> shown;
};
// The dialog runner is a plain function that is passed only the ball, so it reaches the running
// test's script through this pointer. RunScripted does not check it for null.
ScriptedDialog* gScript = nullptr;

// Records the answer on opening and again after each shake, so shown grows by shakes + 1 entries:
// 3 shakes give 4, with the opening answer at the front and the final one at the back.
int RunScripted(EightBallDialogModel& ball) {
  gScript->shown.push_back(ball.CurrentAnswer());
  for (int i = 0; i < gScript->shakes; ++i) {
    ball.Shake();
    gScript->shown.push_back(ball.CurrentAnswer());
  }
  return gScript->ending;
}

class EightBall : public ::testing::Test {
 protected:
  void SetUp() override {
    tellmar::mundertools::SetEightBallTickSource(&FixedTick);
    tellmar::mundertools::SetEightBallDialogRunner(&RunScripted);
    gScript = &script_;
  }
  // The hooks and gScript outlive the fixture, while script_ ends with it. Without this reset a
  // later dialog would write through a dangling pointer.
  void TearDown() override {
    tellmar::mundertools::SetEightBallTickSource(nullptr);
    tellmar::mundertools::SetEightBallDialogRunner(nullptr);
    gScript = nullptr;
  }

  static std::string Markup(IMunderTool* tool) {
    Bstr markup;
    EXPECT_EQ(tool->GetMarkup(nullptr, nullptr, markup.Out()), S_OK);
    return markup.Str();
  }

  ScriptedDialog script_;
};

TEST_F(EightBall, TheSeedIsTheTickCountAndOneShakePicksTheFirstAnswer) {
  auto first = tellmar::com::Make<CEightBall>();
  auto second = tellmar::com::Make<CEightBall>();  // made in the same millisecond
  std::srand(FixedTick());
  // Replays the pick: the same seed, one draw, then the remainder by 22, which gives an index from
  // 0 to 21. The cast makes the division unsigned.
  const auto expected = kEightBallAnswers[static_cast<std::size_t>(std::rand()) % 22];
  EXPECT_EQ(Markup(first.Get()), expected);
  EXPECT_EQ(Markup(second.Get()), expected);
  EXPECT_EQ(kEightBallAnswers[21], "<P>ASK AGAIN LATER</P><P>THE ANSWER IS 42</P>");
}

TEST_F(EightBall, CancelRestoresTheAnswerShownBeforeTheDialog) {
  auto ball = tellmar::com::Make<CEightBall>();
  const std::string before = Markup(ball.Get());
  script_.shakes = 3;
  VARIANT_BOOL detach = VARIANT_FALSE;
  EXPECT_EQ(ball->ActivateTool(nullptr, &detach), S_FALSE);
  EXPECT_EQ(detach, VARIANT_FALSE);
  // Fatal on a mismatch, because front() on an empty vector would be undefined. Three shakes and
  // the opening answer make four.
  ASSERT_EQ(script_.shown.size(), 4u);
  EXPECT_EQ(script_.shown.front(), before);
  EXPECT_EQ(Markup(ball.Get()), before);
}

TEST_F(EightBall, OkKeepsTheAnswerOnScreen) {
  auto ball = tellmar::com::Make<CEightBall>();
  script_.shakes = 2;
  script_.ending = tellmar::mundertools::kEightBallOk;
  VARIANT_BOOL detach = VARIANT_FALSE;
  EXPECT_EQ(ball->ActivateTool(nullptr, &detach), S_OK);
  EXPECT_EQ(detach, VARIANT_FALSE);  // left as the caller set it: the caller asks GetMarkup
  // After two shakes, back() is the third entry, the answer on screen when the dialog closed.
  EXPECT_EQ(Markup(ball.Get()), script_.shown.back());
}

TEST_F(EightBall, WithoutADialogNothingChanges) {
  // Undoes what SetUp installed, so ActivateTool has no runner to call and reports E_FAIL.
  tellmar::mundertools::SetEightBallDialogRunner(nullptr);
  auto ball = tellmar::com::Make<CEightBall>();
  const std::string before = Markup(ball.Get());
  VARIANT_BOOL detach = VARIANT_FALSE;
  EXPECT_EQ(ball->ActivateTool(nullptr, &detach), E_FAIL);
  EXPECT_EQ(Markup(ball.Get()), before);
}

TEST_F(EightBall, ToolMembers) {
  auto ball = tellmar::com::Make<CEightBall>();
  EXPECT_EQ(ball->IsPlatformSupported(Bstr("anything:1.0").Get()), S_OK);
  EXPECT_EQ(ball->IsPlatformSupported(nullptr), S_OK);

  Bstr expression;
  // Starts as a value the call is not expected to give, so the check below proves that it was
  // written.
  MunderToolInsertHow how = insertInvalid;
  EXPECT_EQ(ball->GetInsertionExpression(nullptr, 0, nullptr, expression.Out(), &how), S_OK);
  EXPECT_EQ(expression.Str(), "//*[child::p]");
  EXPECT_EQ(how, insertInsideAfterChild);
  EXPECT_EQ(ball->GetInsertionExpression(nullptr, 0, nullptr, expression.Out(), nullptr), S_OK);
  EXPECT_EQ(ball->GetInsertionExpression(nullptr, 1, nullptr, expression.Out(), &how), 1413);
  EXPECT_EQ(ball->GetInsertionExpression(nullptr, 0, nullptr, nullptr, &how), E_POINTER);

  // Pointers to interface members let the three getters share one loop, which checks both the text
  // and the refusal of a null out pointer.
  const std::pair<HRESULT (IMunderTool::*)(BSTR*), const char*> names[] = {
      {&IMunderTool::get_DisplayName, "8 Ball"},
      {&IMunderTool::get_ToolTip, "Shake me!"},
      {&IMunderTool::get_BitmapFile, "C:\\FOO.BMP"},
  };
  IMunderTool* tool = ball.Get();
  for (const auto& [get, text] : names) {
    Bstr value;
    EXPECT_EQ((tool->*get)(value.Out()), S_OK);
    EXPECT_EQ(value.Str(), text);
    EXPECT_EQ((tool->*get)(nullptr), E_POINTER);
  }
  EXPECT_EQ(ball->GetMarkup(nullptr, nullptr, nullptr), E_POINTER);
  EXPECT_EQ(ball->ActivateTool(nullptr, nullptr), E_POINTER);
}

TEST_F(EightBall, StockPropertiesByNameUnderTheirStandardIds) {
  auto ball = tellmar::com::Make<CEightBall>();
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(ball->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.ReleaseAndGetAddressOf())), S_OK);
  // Compared as void*, because a class with several interface bases can have a different address
  // for each. Equality shows that IDispatch is reached through IEightBall.
  EXPECT_EQ(static_cast<void*>(dispatch.Get()), static_cast<void*>(static_cast<IEightBall*>(ball.Get())));

  // The lower-case "text" finds the property that is set as "Text" further down, so case does not
  // matter in the lookup.
  const std::pair<const char*, DISPID> ids[] = {{"AutoSize", -500}, {"text", -517}, {"Window", -515}, {"Valid", -524}};
  for (const auto& [name, id] : ids) {
    // GetIDsOfNames takes pointers to writable characters, hence the copy of the constant name.
    std::string text = name;
    LPOLESTR names[] = {text.data()};
    DISPID got = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &got), S_OK) << name;
    EXPECT_EQ(got, id) << name;
  }

  EXPECT_EQ(tellmar::com::PutProperty(dispatch.Get(), "Text", Variant("wisdom")), S_OK);
  EXPECT_EQ(tellmar::com::PutProperty(dispatch.Get(), "ForeColor", Variant(LONG{0x0000FF})), S_OK);
  Variant text, colour, window;
  EXPECT_EQ(tellmar::com::GetProperty(dispatch.Get(), "Text", text.Ptr()), S_OK);
  EXPECT_EQ(tellmar::com::GetProperty(dispatch.Get(), "ForeColor", colour.Ptr()), S_OK);
  EXPECT_EQ(tellmar::com::GetProperty(dispatch.Get(), "Window", window.Ptr()), S_OK);
  EXPECT_EQ(text.ToString(), std::optional<std::string>("wisdom"));
  EXPECT_EQ(colour.ToInt(), std::optional<LONG>(0xFF));
  // Nothing has set Window, so it reads as zero.
  EXPECT_EQ(window.ToInt(), std::optional<LONG>(0));
  // The font is held as given, by reference or by value.
  EXPECT_EQ(ball->putref_Font(dispatch.Get()), S_OK);
  // A raw pointer receives the getter's reference, so the test has to release it.
  IDispatch* font = nullptr;
  EXPECT_EQ(ball->get_Font(&font), S_OK);
  EXPECT_EQ(font, dispatch.Get());
  if (font) font->Release();
  // The font here is the ball's own interface, so while it is held the ball keeps itself alive;
  // clearing it breaks that cycle.
  EXPECT_EQ(ball->put_Font(nullptr), S_OK);  // and released again
  // The properties change nothing the tool does.
  EXPECT_EQ(Markup(ball.Get()).substr(0, 3), "<P>");
}

}  // namespace
