// The peer of bench_tool_script: the same script file's ActivateTool run by the system's own
// duktape library as Debian ships it (no time limit, no hooks), in a process of its own.
//
//   bench_stock_duktape FILE
#include <duktape.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_stock_duktape FILE\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  duk_context* ctx = duk_create_heap_default();
  if (!ctx) return 1;
  int status = 1;
  duk_push_string(ctx, "tool script");
  if (duk_pcompile_lstring_filename(ctx, 0, source.data(), source.size()) == 0 &&
      duk_pcall(ctx, 0) == DUK_EXEC_SUCCESS) {
    duk_pop(ctx);
    if (duk_get_global_string(ctx, "ActivateTool") && duk_pcall(ctx, 0) == DUK_EXEC_SUCCESS) {
      std::printf("ended: %s\n", duk_safe_to_string(ctx, -1));
      status = 0;
    }
  }
  if (status != 0) std::fprintf(stderr, "failed: %s\n", duk_safe_to_string(ctx, -1));
  duk_destroy_heap(ctx);
  return status;
}
