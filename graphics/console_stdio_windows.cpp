// Standard output and input on the classic screen, on Windows: the C runtime's streams
// cannot be replaced there, so they stay on the console (or the pipe or file they are
// on); conio's own operations still write into the classic screen's text layer.
#include "console.h"

namespace bgi {

void capturestdio() {}
void releasestdio() {}

}  // namespace bgi
