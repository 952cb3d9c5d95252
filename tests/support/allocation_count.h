// Counts every allocation the test program makes, so that a test can show that a
// drawing call or a frame makes none. Linking allocation_count.cpp replaces every form
// of the global operator new and delete, so that each allocation matches its release.
#pragma once

namespace support {

long allocations();

}  // namespace support
