// The bind-status object: a server lock for its lifetime, and no behaviour.
#include "simcommon/BindStatusObject.h"

CBindStatusObject::CBindStatusObject() { tellmar::com::ModuleLock(); }
CBindStatusObject::~CBindStatusObject() { tellmar::com::ModuleUnlock(); }
