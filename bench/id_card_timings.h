#pragma once

namespace vt::bench {

// Reading a whole Thai ID card, photo included, through the real PC/SC stack: a pcscd of its own
// with vsmartcard's virtual reader and the tests' virtual card. Prints the median and the slowest
// read; a counter expects under a second.
int TimeIdCardRead(int iterations);

} // namespace vt::bench
