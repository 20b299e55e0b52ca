// The one modal seam of the program, as the model reaches it (the interface lives with the shared UI pieces).
#pragma once

#include "ui/Prompter.h"
