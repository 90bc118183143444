// The six built-in music tracks under Music/Default/, composed from chords, bass, rhythm and pads, each a loop
// of at least 60 s at 44.1 kHz stereo, encoded as Ogg Vorbis. The tracks are rendered and encoded in parallel.
#pragma once

namespace karvossa {

class DataSet;

void addGameMusic(DataSet& dataSet);

}  // namespace karvossa
