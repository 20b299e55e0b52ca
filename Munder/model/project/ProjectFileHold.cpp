// Holding the open project's file while the project is open.
#include "ProjectFileHold.h"

#include <fcntl.h>
#include <sys/file.h>

void CProjectFileHold::Hold(const std::string& path) {
  fd_.Reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  // The lock only tells: a program that ignores it can still read and write.
  if (fd_.valid()) ::flock(fd_.get(), LOCK_SH | LOCK_NB);
}
