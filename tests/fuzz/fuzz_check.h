// Invariant checks for the fuzz targets: a broken invariant prints what broke and aborts, which libFuzzer
// reports as a finding with the input that caused it.
#pragma once

namespace karvossa::fuzz {

void check(bool holds, const char* what);

}  // namespace karvossa::fuzz
