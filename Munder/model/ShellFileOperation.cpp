/*
 * Passes a file operation request to the installed shell service; a request without kind or
 * sources, or a missing service, gives FALSE.
 */
#include "model/ShellFileOperation.h"

#include "model/ShellServices.h"

BOOL CShellFileOperation::Execute() {
  if (request_.kind == FileOperationKind::None || request_.sources.empty()) return FALSE;
  IShellFileOperations* service = GetShellServices().fileOperations;
  return service != nullptr && service->Execute(request_) ? TRUE : FALSE;
}
