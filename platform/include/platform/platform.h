// The platform layer as the library sees it: windows, the queue and timers, device
// contexts and drawing objects (fonts.h, text.h and draw.h add fonts, text out and
// figures; sound.h tones). Every call reports a failure the one way that types.h
// describes at last_error: its failure value, and the reason in last_error().
#pragma once

#include "platform/dc.h"
#include "platform/objects.h"
#include "platform/types.h"
#include "platform/window.h"
