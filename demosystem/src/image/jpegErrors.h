// A seam for the JPEG fuzz target. libjpeg's standard error manager ends the process with exit
// status 1 after a fatal decoding error, and the strict recognition keeps it that way (the wide
// one returns, as with this flag: recognition.h). A fuzz target must go on
// with the next input, so when this flag is set the library's message is still written but
// the reader returns instead (the decoder released, the buffer left with the rows read so far).
// The demo never sets it.
#pragma once

namespace demosystem {

extern bool jpegFatalErrorsReturn;

}  // namespace demosystem
