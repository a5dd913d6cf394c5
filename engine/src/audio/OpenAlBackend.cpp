// The AudioSystem's voices on OpenAL Soft: one OpenAL source per voice, one
// buffer per clip (made on the clip's first play, deleted once the clip is gone).
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>

#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "audio/AudioBackend.h"

namespace Engine {
namespace {

// Our frame is left-handed (+Z forward); OpenAL's is right-handed. Mirroring Z
// on every position and direction keeps left and right where they belong.
void ToAl(Vector3 v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// When no sound device answers, OpenAL Soft and the ALSA library under it each
// print their own complaint to stderr (about nine lines); the audio system's one
// info line already says it. This keeps both quiet while a device is opened, and
// only then: OpenAL Soft reads ALSOFT_LOGLEVEL once, on its first call (a value
// the user set is kept, and ours is removed again so no child process inherits
// it), and ALSA's error handler is put back to its default afterwards.
class QuietAudioLibraries {
 public:
  QuietAudioLibraries() {
    if (!std::getenv("ALSOFT_LOGLEVEL")) setLogLevel_ = setenv("ALSOFT_LOGLEVEL", "0", 0) == 0;
    // OpenAL Soft loads libasound itself; loading it first gives both of us the
    // same library, whose error handler is process-wide.
    alsa_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa_) setHandler_ = reinterpret_cast<SetHandler>(dlsym(alsa_, "snd_lib_error_set_handler"));
    if (setHandler_) setHandler_(&Ignore);
  }
  ~QuietAudioLibraries() {
    if (setHandler_) setHandler_(nullptr);  // ALSA's default handler again
    if (alsa_) dlclose(alsa_);
    if (setLogLevel_) unsetenv("ALSOFT_LOGLEVEL");
  }
  QuietAudioLibraries(const QuietAudioLibraries&) = delete;
  QuietAudioLibraries& operator=(const QuietAudioLibraries&) = delete;

 private:
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  static void Ignore(const char*, int, const char*, int, const char*, ...) {}

  bool setLogLevel_ = false;
  void* alsa_ = nullptr;
  SetHandler setHandler_ = nullptr;
};

class OpenAlBackend final : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context, bool loopback)
      : device_(device), context_(context), loopback_(loopback) {}

  ~OpenAlBackend() override {
    MakeCurrent();
    for (ALuint s : sources_) {
      if (!s) continue;
      alSourceStop(s);
      alSourcei(s, AL_BUFFER, 0);
      alDeleteSources(1, &s);
    }
    for (auto& [serial, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  bool Init(int voices, std::string& whyNot) {
    MakeCurrent();
    sources_.assign(static_cast<size_t>(voices), 0);
    int made = 0;
    for (ALuint& s : sources_) {
      alGetError();
      alGenSources(1, &s);
      if (alGetError() != AL_NO_ERROR) {
        s = 0;  // that voice stays silent
        continue;
      }
      ++made;
    }
    if (made == 0) {
      whyNot = "the device gave no sources";
      return false;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
  }

  bool Silent() const override { return false; }

  void Play(int voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p, float offset) override {
    const ALuint s = Source(voice);
    if (!s) return;
    const ALuint buffer = BufferFor(clip);
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    Update(voice, p);
    alSourcef(s, AL_SEC_OFFSET, offset);
    alSourcePlay(s);
  }

  void Update(int voice, const VoiceParams& p) override {
    const ALuint s = Source(voice);
    if (!s) return;
    alSourcef(s, AL_GAIN, p.gain);
    alSourcef(s, AL_PITCH, p.pitch);
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    alSourcef(s, AL_REFERENCE_DISTANCE, p.minDistance);
    alSourcef(s, AL_MAX_DISTANCE, p.maxDistance);
    ALfloat pos[3] = {0, 0, 0};
    if (p.spatial) ToAl(p.position, pos);
    alSourcei(s, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
    alSourcefv(s, AL_POSITION, pos);
  }

  void SetPaused(int voice, bool paused) override {
    const ALuint s = Source(voice);
    if (!s) return;
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(s);
    if (!paused && state == AL_PAUSED) alSourcePlay(s);
  }

  void Stop(int voice) override {
    const ALuint s = Source(voice);
    if (!s) return;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);  // lets the clip's buffer go with the clip
  }

  void SetListener(Vector3 position, Vector3 forward, Vector3 up) override {
    MakeCurrent();
    ALfloat pos[3];
    ALfloat orientation[6];
    ToAl(position, pos);
    ToAl(forward, orientation);
    ToAl(up, orientation + 3);
    alListenerfv(AL_POSITION, pos);
    alListenerfv(AL_ORIENTATION, orientation);
  }

  bool Render(float* out, int frames) override {
    if (!loopback_ || frames <= 0) return false;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
    if (!render) return false;
    render(device_, out, frames);
    return true;
  }

 private:
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
  };

  void MakeCurrent() {
    // Several worlds (tests) may each hold a context; OpenAL has one current.
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  }

  ALuint Source(int voice) {
    if (voice < 0 || static_cast<size_t>(voice) >= sources_.size()) return 0;
    MakeCurrent();
    return sources_[static_cast<size_t>(voice)];
  }

  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip->Serial());
    if (it != buffers_.end()) return it->second.buffer;
    // A new clip: first let the buffers of clips that are gone go. No voice holds
    // them (a playing voice keeps its clip alive).
    for (auto i = buffers_.begin(); i != buffers_.end();) {
      if (i->second.clip.expired()) {
        alDeleteBuffers(1, &i->second.buffer);
        i = buffers_.erase(i);
      } else {
        ++i;
      }
    }
    Buffer b;
    b.clip = clip;
    alGenBuffers(1, &b.buffer);
    const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(b.buffer, format, clip->Samples().data(),
                 static_cast<ALsizei>(clip->Samples().size() * sizeof(int16_t)), clip->SampleRate());
    buffers_.emplace(clip->Serial(), b);
    return b.buffer;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  bool loopback_;
  std::vector<ALuint> sources_;
  std::unordered_map<uint64_t, Buffer> buffers_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenOpenAlBackend(const AudioSettings& settings, int voices, std::string& whyNot) {
  const QuietAudioLibraries quiet;
  const bool loopback = settings.output == AudioSettings::Output::Loopback;
  const char* name = settings.deviceName.empty() ? nullptr : settings.deviceName.c_str();
  ALCdevice* device = nullptr;
  std::vector<ALCint> attributes;
  if (loopback) {
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || !open || !supported) {
      whyNot = "this OpenAL has no loopback device (ALC_SOFT_loopback)";
      return nullptr;
    }
    device = open(name);
    if (!device) {
      whyNot = "the OpenAL loopback device did not open";
      return nullptr;
    }
    if (!supported(device, settings.loopbackSampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
      alcCloseDevice(device);
      whyNot = "the loopback device cannot mix stereo float samples at " +
               std::to_string(settings.loopbackSampleRate) + " Hz";
      return nullptr;
    }
    attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                  ALC_FREQUENCY,            settings.loopbackSampleRate};
  } else {
    device = alcOpenDevice(name);
    if (!device) {
      whyNot = name ? "the audio device '" + settings.deviceName + "' could not be opened"
                    : "no audio device could be opened";
      return nullptr;
    }
  }
  attributes.push_back(0);
  ALCcontext* context = alcCreateContext(device, attributes.data());
  if (!context) {
    alcCloseDevice(device);
    whyNot = "the audio device opened but refused a mixing context";
    return nullptr;
  }
  auto backend = std::make_unique<OpenAlBackend>(device, context, loopback);
  if (!backend->Init(voices, whyNot)) return nullptr;
  return backend;
}

}  // namespace Engine
