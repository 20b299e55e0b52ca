#include "UserInput.h"

#include <thread>

#include "ChildProcess.h"

using namespace std::chrono_literals;

namespace tellmar::scenario {

bool UserInput::Run(std::vector<std::string> args) {
  args.insert(args.begin(), "/usr/bin/xdotool");
  test::ChildProcess xdotool;
  if (!xdotool.Start(args)) return false;
  const auto status = xdotool.Wait(30s);
  return status && *status == 0;
}

bool UserInput::Key(const std::string& keys) { return Run({"key", "--delay", "40", keys}); }

bool UserInput::Keys(const std::vector<std::string>& keys) {
  std::vector<std::string> args{"key", "--delay", "60"};
  args.insert(args.end(), keys.begin(), keys.end());
  return Run(args);
}

bool UserInput::Type(const std::string& text) { return Run({"type", "--delay", "30", "--", text}); }

bool UserInput::MoveTo(int x, int y) { return Run({"mousemove", "--sync", std::to_string(x), std::to_string(y)}); }

bool UserInput::Click(int x, int y, int button) { return MoveTo(x, y) && Run({"click", std::to_string(button)}); }

bool UserInput::DoubleClick(int x, int y) {
  return MoveTo(x, y) && Run({"click", "--repeat", "2", "--delay", "80", "1"});
}

bool UserInput::Drag(int fromX, int fromY, int toX, int toY) {
  if (!MoveTo(fromX, fromY) || !Run({"mousedown", "1"})) return false;
  // The toolkit starts a drag only after the pointer has moved a few pixels
  // with the button held; a few steps on the way let it follow.
  constexpr int kSteps = 8;
  for (int i = 1; i <= kSteps; ++i) {
    std::this_thread::sleep_for(40ms);
    if (!MoveTo(fromX + (toX - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps)) return false;
  }
  std::this_thread::sleep_for(150ms);
  return Run({"mouseup", "1"});
}

}  // namespace tellmar::scenario
