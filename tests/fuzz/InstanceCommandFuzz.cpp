// Fuzz target: the command a later start sends the running program over the instance channel, as it is read and parsed.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "shell/InstanceChannel.h"
#include "shell/OpenCommand.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;
using tellmar::fuzz::TakeMode;
using tellmar::shell::CInstanceCommandBuffer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes = AsText(data, size);
  // The bytes arrive in pieces of a size the input chooses.
  const std::size_t piece = TakeMode(bytes, 16) + 1;
  const std::string_view sent = bytes;
  CInstanceCommandBuffer buffer;
  for (std::size_t at = 0; at < bytes.size(); at += piece) (void)buffer.Add(bytes.substr(at, piece));
  if (buffer.GetState() != CInstanceCommandBuffer::State::Complete) {
    Check(buffer.Command().empty() || buffer.GetState() == CInstanceCommandBuffer::State::Incomplete,
          "a refused command keeps nothing");
    return 0;
  }
  const std::string& command = buffer.Command();
  Check(command == sent.substr(0, sent.find('\n')), "the command is the text before the first line break");
  Check(command.size() <= tellmar::shell::kMaxInstanceCommand, "a command stays within its limit");

  const OpenCommand open = ParseOpenCommand(command);
  if (!open.isOpen || !open.path) return 0;
  const std::string& path = *open.path;
  Check(path.find('"') == std::string::npos, "the path ends at the first double quote");
  const OpenCommand again = ParseOpenCommand(MakeOpenCommand(path));
  Check(again.isOpen && again.path == path, "a path read from a command is sent again as it was");

  // Only a path naming a regular file is handed on: the very file that was checked.
  if (const std::optional<std::string> checked = CheckOpenPath(path)) {
    Check(!checked->empty() && checked->front() == '/', "an opened path is absolute");
    Check(checked->find('\0') == std::string::npos, "an opened path names the file it was checked as");
    struct stat info {};
    Check(::stat(checked->c_str(), &info) == 0 && S_ISREG(info.st_mode), "an opened path names a regular file");
  }
  return 0;
}
