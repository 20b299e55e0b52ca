// The one modal seam of the program: message boxes, beeps, key state and file choosers.
#include "model/services/Prompter.h"

int SafeAnswer(UINT flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    default:
      return IDOK;
  }
}
