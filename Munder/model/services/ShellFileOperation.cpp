// The shell's file operation (move, copy, delete to the trash, rename) over lists of paths.
#include "model/services/ShellFileOperation.h"

#include "model/services/ShellServices.h"

namespace {

// Collects paths, an operation kind and flags in request_, then hands a copy to the shell's file
// operation service. Paths and operation may be set in either order, but both must be there before
// Execute, which turns down what IsRunnable rejects. Execute leaves request_ as it was, so the
// same request can run again until Reset empties it. One table pairs each flag member with its
// FOF_ bit and drives the conversion both ways.
struct FlagBit {
  bool FileOperationFlags::*member;
  WORD bit;
};

constexpr FlagBit kFlagBits[] = {
    {&FileOperationFlags::silent, FOF_SILENT},
    {&FileOperationFlags::allowUndo, FOF_ALLOWUNDO},
    {&FileOperationFlags::filesOnly, FOF_FILESONLY},
    {&FileOperationFlags::noConfirmation, FOF_NOCONFIRMATION},
    {&FileOperationFlags::noConfirmMakeDir, FOF_NOCONFIRMMKDIR},
    {&FileOperationFlags::renameOnCollision, FOF_RENAMEONCOLLISION},
    {&FileOperationFlags::simpleProgress, FOF_SIMPLEPROGRESS},
    {&FileOperationFlags::multiDestFiles, FOF_MULTIDESTFILES},
};

}  // namespace

WORD FileOperationFlags::ToShellFlags() const {
  WORD flags = 0;
  for (const FlagBit& f : kFlagBits)
    if (this->*f.member) flags |= f.bit;
  return flags;
}

FileOperationFlags FileOperationFlags::FromShellFlags(WORD flags) {
  FileOperationFlags result;
  // Bits outside the table are dropped, so a round trip through FileOperationFlags keeps only the
  // listed ones.
  for (const FlagBit& f : kFlagBits) result.*f.member = (flags & f.bit) != 0;
  return result;
}

std::string BuildShellPathList(const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& path : paths) {
    list += path;
    list.push_back('\0');
  }
  // A second NUL ends the list: "a" and "b" become a, NUL, b, NUL, NUL. An empty list is a single
  // NUL.
  list.push_back('\0');
  return list;
}

BOOL CShellFileOperation::AddSourceFile(const std::string& path) {
  request_.sources.push_back(path);
  return TRUE;
}

BOOL CShellFileOperation::AddDestinationFile(const std::string& path) {
  request_.destinations.push_back(path);
  return TRUE;
}

void CShellFileOperation::SetOperation(FileOperationKind kind, const FileOperationFlags& flags, void* owner) {
  request_.kind = kind;
  request_.flags = flags;
  request_.owner = owner;
  operationSet_ = true;
}

void CShellFileOperation::SetOperation(FileOperationKind kind, void* owner, BOOL silent, BOOL allowUndo, BOOL filesOnly,
                                       BOOL noConfirmation, BOOL noConfirmMakeDir, BOOL renameOnCollision,
                                       BOOL simpleProgress) {
  // multiDestFiles has no parameter here and keeps its default; Execute works it out from the
  // destinations.
  FileOperationFlags flags;
  flags.silent = silent != FALSE;
  flags.allowUndo = allowUndo != FALSE;
  flags.filesOnly = filesOnly != FALSE;
  flags.noConfirmation = noConfirmation != FALSE;
  flags.noConfirmMakeDir = noConfirmMakeDir != FALSE;
  flags.renameOnCollision = renameOnCollision != FALSE;
  flags.simpleProgress = simpleProgress != FALSE;
  SetOperation(kind, flags, owner);
}

void CShellFileOperation::SetOperationFlags(FileOperationKind kind, void* owner, WORD shellFlags) {
  SetOperation(kind, FileOperationFlags::FromShellFlags(shellFlags), owner);
}

void CShellFileOperation::Reset() {
  request_ = FileOperationRequest{};
  operationSet_ = false;
  started_ = false;
}

bool CShellFileOperation::IsRunnable() const {
  const int kind = static_cast<int>(request_.kind);
  if (!operationSet_ || kind < 1 || kind > 4 || request_.sources.empty()) return false;
  if (request_.kind == FileOperationKind::Delete) return true;
  const size_t count = request_.destinations.size();
  // Either everything goes to one destination or each source has its own: three sources run with
  // one or three destinations, not with none or two.
  return count == 1 || count == request_.sources.size();
}

BOOL CShellFileOperation::Execute(BOOL* started, int* shellResult, BOOL* aborted) {
  // Cleared before the checks, so an early return reports "not started"; shellResult and aborted
  // are left untouched on those paths.
  started_ = false;
  if (started != nullptr) *started = FALSE;
  if (!IsRunnable()) return FALSE;
  IShellFileOperations* service = GetShellServices().fileOperations;
  if (service == nullptr) return FALSE;

  FileOperationRequest request = request_;
  if (request.kind == FileOperationKind::Delete) request.destinations.clear();
  // Replaces whatever the caller set. Two sources with two destinations give true, two sources
  // with one give false, and a delete, its list just cleared, gives false.
  request.flags.multiDestFiles = request.destinations.size() > 1;
  started_ = true;
  if (started != nullptr) *started = TRUE;
  const FileOperationOutcome outcome = service->Execute(request);
  if (shellResult != nullptr) *shellResult = outcome.result;
  if (aborted != nullptr) *aborted = outcome.aborted ? TRUE : FALSE;
  return outcome.result == 0 ? TRUE : FALSE;
}
