// One tool script run as the tools module runs it, in a process of its own: the script file's
// ActivateTool called with the host's time and memory limits. Prints how the run ended and
// how long it took, so that run_tool_scripts.sh can time it beside stock duktape and
// measure how far past its limit a stopped script runs.
//
//   bench_tool_script FILE [LIMIT-MS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "com/Variant.h"
#include "mundertools/ScriptHost.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_tool_script FILE [LIMIT-MS]\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  tellmar::mundertools::ScriptLimits limits;
  if (argc > 2) limits.time = std::chrono::milliseconds(std::atol(argv[2]));
  tellmar::com::Variant result;
  std::string error;
  const auto start = std::chrono::steady_clock::now();
  const HRESULT hr = tellmar::mundertools::RunScriptFunction(source, {}, "ActivateTool", result.Ptr(), &error, limits);
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (FAILED(hr)) {
    std::printf("failed after %.1f ms (limit %lld ms): %s\n", ms, static_cast<long long>(limits.time.count()),
                error.c_str());
    return error.find("was stopped") != std::string::npos ? 3 : 1;
  }
  std::printf("ended after %.1f ms: %s\n", ms, result.ToString().value_or("(no text)").c_str());
  return 0;
}
