// The shell's file operation (move, copy, delete to the trash, rename) over a list of paths.
#include "model/services/ShellFileOperation.h"

#include "model/services/ShellServices.h"

BOOL CShellFileOperation::Execute() {
  if (request_.kind == FileOperationKind::None || request_.sources.empty()) return FALSE;
  IShellFileOperations* service = GetShellServices().fileOperations;
  return service != nullptr && service->Execute(request_) ? TRUE : FALSE;
}
