// Writes a file so that it is always either the old one or the new one, whole: the bytes go to "<path>.tmp" in the
// same folder, are flushed to the disk, and the temporary file is then renamed over the path.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace karvossa {

enum class ReplacementStep { TemporaryOpened, HalfWritten, Written };

// False when the temporary file could not be written or renamed; the old file is then left as it was, the
// temporary file removed, and errno holds the cause.
bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Called at each step of every replaceFile while set; a seam for tests that stop a process in mid-save.
extern void (*replacementStepHook)(ReplacementStep step);

}  // namespace karvossa
