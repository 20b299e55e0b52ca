// A module holding a copy of the XML layer of its own, as the simulators and the tools do.
#include "xml/Document.h"

extern "C" int TellmarXmlSecondCopy() {
  // A parse sets the copy up: its entity loader goes over the program's.
  return tellmar::xml::Document::Parse("<deck/>").ok() ? 1 : 0;
}
