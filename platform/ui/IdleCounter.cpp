// The idle rule of the program: an idle count per idle period, and the documents' idle work from the third call on.
#include "ui/IdleCounter.h"

namespace tellmar::ui {

BOOL RunIdle(LONG count, BOOL frameworkMore, const std::function<BOOL()>& documents) {
  if (count < kDocumentIdleCount) return TRUE;
  const BOOL documentsMore = documents ? documents() : FALSE;
  return frameworkMore || documentsMore ? TRUE : FALSE;
}

}  // namespace tellmar::ui
