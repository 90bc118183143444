// How the process keeps memory the OpenGL driver frees. A software driver allocates and frees large vertex
// buffers on every draw; with the C library's defaults the freed top of the heap goes back to the system at
// once, so every draw faults fresh pages in again and copies into them (a third of a frame's time with fifty
// ships on Mesa's llvmpipe). Called once before the OpenGL context is made; keeps at most 64 MB.
#pragma once

namespace karvossa {

void keepDriverScratchMemory();

}  // namespace karvossa
