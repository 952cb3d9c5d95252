// The pages' steps that the window's life calls.
#pragma once

#include "library.h"
#include "platform/platform.h"

namespace bgi {

// The device context that holds the visual page (the page DC when it is also active).
plat::Dc* visualpagedc();
// First paint: page 0 is known; double buffering starts (false: page 1 could not be
// made).
bool pagesfirstpaint();
// Window destruction: the other pages go.
void pagesrelease();

}  // namespace bgi
