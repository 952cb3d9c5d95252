// The platform layer as the library sees it: windows, the queue and timers, device
// contexts and drawing objects.
#pragma once

#include "platform/dc.h"
#include "platform/objects.h"
#include "platform/types.h"
#include "platform/window.h"
