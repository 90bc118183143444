#include "audio/music_stream.h"

#include <chrono>
#include <utility>

#include "audio/memory_file.h"

namespace karvossa {

std::string oggErrorText(int code) {
  switch (code) {
    case 0:
      return "No error";
    case OV_FALSE:
      return "Not true, or no data available";
    case OV_EOF:
      return "End of file";
    case OV_HOLE:
      return "Interruption in Vorbis bitstream.";
    case OV_EREAD:
      return "Read error while fetching compressed data for decode.";
    case OV_EFAULT:
      return "Internal inconsistency in decode state.";
    case OV_EIMPL:
      return "Feature not implemented.";
    case OV_EINVAL:
      return "Invalid argment";
    case OV_ENOTVORBIS:
      return "Bitstream is not Vorbis data.";
    case OV_EBADHEADER:
      return "Invalid Vorbis bitstream header.";
    case OV_EVERSION:
      return "Vorbis version mismatched.";
    case OV_EBADLINK:
      return "Invalid Vorbis bitstream section, or requested link is corrupt.";
    case OV_ENOSEEK:
      return "The given stream is not seekable";
    default:
      break;
  }
  if (code > 0) return "Success (" + std::to_string(code) + ")";
  return "Unknown Ogg Vorbis error (" + std::to_string(code) + ")";
}

namespace {

std::string formatText(const vorbis_info& info) {
  return std::to_string(info.channels) + (info.channels == 1 ? " channel" : " channels") + " at " +
         std::to_string(info.rate) + " Hz";
}

// Why a track cannot be streamed, or empty. The buffers are mono or stereo, and all the buffers queued on one
// source share one format, so every link of a chained file must have the first one's.
std::string formatRefusal(OggVorbis_File& vorbis) {
  const vorbis_info& first = *ov_info(&vorbis, 0);
  for (int link = 0; link < ov_streams(&vorbis); ++link) {
    const vorbis_info& info = *ov_info(&vorbis, link);
    if (info.channels > 2) return std::to_string(info.channels) + " channels: only mono and stereo are played";
    if (info.channels != first.channels || info.rate != first.rate) {
      return "link " + std::to_string(link + 1) + " is " + formatText(info) + " after " + formatText(first) +
             ": a track plays in one format";
    }
  }
  return {};
}

}  // namespace

MusicStream::MusicStream(ALuint source) : source_(source) {
  alGenBuffers(kBufferCount, buffers_);
  alSource3f(source_, AL_POSITION, 0, 0, 0);
  alSource3f(source_, AL_VELOCITY, 0, 0, 0);
  alSource3f(source_, AL_DIRECTION, 0, 0, 0);
  alSourcef(source_, AL_ROLLOFF_FACTOR, 0);
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
}

MusicStream::~MusicStream() {
  stop();
  alDeleteBuffers(kBufferCount, buffers_);
}

void MusicStream::play(const MemoryFile* file, bool loop) {
  stop();
  std::unique_lock lock(mutex_);
  file_ = file;
  loop_ = loop;
  cursor_.attach(file->begin(), file->end());
  const int result = ov_open_callbacks(&cursor_, &vorbis_, nullptr, 0, kMemoryCallbacks);
  if (result != 0) {
    // Nothing was opened: a later stop must not close it.
    file_ = nullptr;
    throw MusicError(oggErrorText(result));
  }
  decoderOpen_ = true;
  const std::string refusal = formatRefusal(vorbis_);
  if (!refusal.empty()) {
    closeStream();
    throw MusicError(refusal);
  }
  info_ = ov_info(&vorbis_, 0);
  decoderEnded_ = false;
  state_ = StreamState::Playing;
  int queued = 0;
  for (ALuint buffer : buffers_) {
    if (!fillBuffer(buffer)) continue;
    alSourceQueueBuffers(source_, 1, &buffer);
    ++queued;
  }
  if (queued == 0) {
    // A track without samples counts as one that cannot be played, so a playlist passes it over.
    state_ = StreamState::Stopped;
    closeStream();
    throw MusicError("the track holds no samples");
  }
  alSourcePlay(source_);
  thread_ = std::thread(&MusicStream::streamThread, this);
}

bool MusicStream::fillBuffer(ALuint buffer) {
  char block[kBlockBytes];
  size_t decoded = 0;
  while (!decoderEnded_ && decoded < kBlockBytes) {
    int section = 0;
    const long result = ov_read(&vorbis_, block + decoded, static_cast<int>(kBlockBytes - decoded), 0, 2, 1, &section);
    if (result > 0) {
      decoded += static_cast<size_t>(result);
    } else if (result < 0) {
      throw MusicError(oggErrorText(static_cast<int>(result)));
    } else if (loop_) {
      // The lapping seek cross-laps the end into the beginning, so the loop joins without a click.
      const int seek = ov_pcm_seek_lap(&vorbis_, 0);
      if (seek < 0) throw MusicError(oggErrorText(seek));
    } else {
      decoderEnded_ = true;
    }
  }
  if (decoded == 0) return false;
  const ALenum format = info_->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  alBufferData(buffer, format, block, static_cast<ALsizei>(decoded), static_cast<ALsizei>(info_->rate));
  return true;
}

void MusicStream::streamThread() {
  std::unique_lock lock(mutex_);
  try {
    while (state_ != StreamState::Stopped) {
      if (state_ == StreamState::Paused) {
        wakeUp_.wait(lock);
        continue;
      }
      ALint processed = 0;
      alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
      for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        if (fillBuffer(buffer)) alSourceQueueBuffers(source_, 1, &buffer);
      }
      // Only a decoder at its end leaves a buffer out, so an empty queue means the last one has been heard.
      ALint queued = 0;
      alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
      if (queued == 0) {
        state_ = StreamState::Stopped;
        break;
      }
      ALint sourceState = AL_PLAYING;
      alGetSourcei(source_, AL_SOURCE_STATE, &sourceState);
      if (sourceState != AL_PLAYING) alSourcePlay(source_);
      wakeUp_.wait_for(lock, std::chrono::milliseconds(100));
    }
  } catch (const MusicError& error) {
    threadError_ = error.what();
  }
  alSourceStop(source_);
}

void MusicStream::pause() {
  std::lock_guard lock(mutex_);
  if (state_ == StreamState::Playing) state_ = StreamState::Paused;
}

void MusicStream::resume() {
  std::lock_guard lock(mutex_);
  if (state_ != StreamState::Paused) return;
  state_ = StreamState::Playing;
  wakeUp_.notify_all();
}

void MusicStream::stop() {
  if (file_ == nullptr) return;
  {
    std::lock_guard lock(mutex_);
    state_ = StreamState::Stopped;
    wakeUp_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
  closeStream();
}

std::string MusicStream::takeThreadError() {
  std::lock_guard lock(mutex_);
  return std::exchange(threadError_, std::string());
}

void MusicStream::closeStream() {
  // Stopping marks every queued buffer processed, so all of them can be unqueued.
  alSourceStop(source_);
  ALint queued = 0;
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  for (; queued > 0; --queued) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
  }
  if (decoderOpen_) ov_clear(&vorbis_);
  decoderOpen_ = false;
  file_ = nullptr;
}

}  // namespace karvossa
