// duktape as the tool scripts run it: the source with our configuration and hooks
// (generated into the build folder), and the poll its long loops call.
#include "duktape.cpp"

// A check point inside a call (a built-in's loop, the regular-expression matcher): once the
// script's time is up, it stops the way the executor's own check does, so that the error
// keeps coming back until it has left the script. Never while an error is being made.
DUK_LOCAL void duk__tellmar_poll_slow(duk_hthread *thr) {
  duk_heap *heap = thr->heap;
  if (heap->creating_error || DUK_HEAP_HAS_INTERRUPT_RUNNING(heap)) return;
  if (!tellmar_script_timed_out(heap->heap_udata)) return;
  thr->interrupt_init = 0;
  thr->interrupt_counter = 0;
  DUK_ERROR_RANGE(thr, "execution timeout");
}
