/*
 * Routes bells and click sounds to one replaceable service, with a built-in one that beeps through
 * Qt and plays WAV data through ALSA. A click becomes WAV bytes, which the service in use
 * receives; the built-in one parses them, opens the device and writes frames until the sound has
 * ended, so the caller blocks meanwhile. The ALSA function table is filled on first use and shared
 * from then on.
 */
#include "sounds.h"

#include <QApplication>
#include <dlfcn.h>

#include <mutex>

namespace sounds {

namespace {

// Not owned: whoever sets it must keep the object alive until another service or null replaces it.
// Null selects the built-in service.
SoundService* g_service = nullptr;

// The few ALSA calls used, taken from libasound.so.2 at run time (no build dependency).
// Their declarations follow <alsa/asoundlib.h>; the enum values are those of its ABI.
struct Alsa {
    using Pcm = void;
    int (*open)(Pcm**, const char*, int, int) = nullptr;
    int (*nonblock)(Pcm*, int) = nullptr;
    int (*setParams)(Pcm*, int, int, unsigned, unsigned, int, unsigned) = nullptr;
    long (*writei)(Pcm*, const void*, unsigned long) = nullptr;
    int (*recover)(Pcm*, int, int) = nullptr;
    int (*drain)(Pcm*) = nullptr;
    int (*close)(Pcm*) = nullptr;
    bool ok = false;

    static constexpr int kStreamPlayback = 0;
    static constexpr int kOpenNonblock = 1;
    static constexpr int kFormatS16Le = 2;
    static constexpr int kAccessRwInterleaved = 3;
};

// ALSA reports failures on stderr by default; a missing sound card is normal here.
void quietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

const Alsa& alsa()
{
    static Alsa a;
    static std::once_flag once;
    // The load is tried once per process, so a failure is remembered too. The library is never
    // unloaded, which keeps the function pointers valid.
    std::call_once(once, [] {
        void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return;
        auto sym = [lib](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            return fn != nullptr;
        };
        int (*setErrorHandler)(void (*)(const char*, int, const char*, int, const char*, ...)) = nullptr;
        // The chain stops at the first missing symbol, leaving later pointers null; hence callers
        // test ok before using any of them.
        a.ok = sym(a.open, "snd_pcm_open") && sym(a.nonblock, "snd_pcm_nonblock")
               && sym(a.setParams, "snd_pcm_set_params") && sym(a.writei, "snd_pcm_writei")
               && sym(a.recover, "snd_pcm_recover") && sym(a.drain, "snd_pcm_drain")
               && sym(a.close, "snd_pcm_close") && sym(setErrorHandler, "snd_lib_error_set_handler");
        if (a.ok)
            setErrorHandler(quietAlsaErrors);
    });
    return a;
}

}  // namespace

bool alsaAvailable()
{
    return alsa().ok;
}

bool playOnAlsaDevice(const QByteArray& wav, const char* device)
{
    Wave w;
    if (!readWave(wav, w))
        return false;
    const Alsa& a = alsa();
    if (!a.ok)
        return false;
    Alsa::Pcm* pcm = nullptr;
    // Opened without waiting, so a busy device is skipped instead of holding the caller.
    if (a.open(&pcm, device, Alsa::kStreamPlayback, Alsa::kOpenNonblock) < 0 || !pcm)
        return false;
    // Back to blocking mode, so that writei waits for room in the buffer. The last two arguments
    // allow resampling and ask for 100000 µs (0.1 s) of latency.
    bool played = a.nonblock(pcm, 0) >= 0
                  && a.setParams(pcm, Alsa::kFormatS16Le, Alsa::kAccessRwInterleaved, unsigned(w.channels),
                                 unsigned(w.sampleRate), 1, 100000) >= 0;
    // A frame is one 16-bit sample per channel: in stereo 4 bytes, so 1002 bytes of data give 250
    // frames and the odd 2 bytes are dropped.
    const qsizetype frameBytes = qsizetype(w.channels) * 2;
    const char* p = w.data.constData();
    unsigned long left = (unsigned long)(w.data.size() / frameBytes);
    int recoveries = 0;
    while (played && left > 0) {
        long n = a.writei(pcm, p, left);
        // A successful recovery yields 0, so the same frames are written again. The count covers
        // the whole sound: the ninth error ends it, possibly after part was heard.
        if (n < 0)
            n = ++recoveries > 8 || a.recover(pcm, int(n), 1) < 0 ? -1 : 0;
        if (n < 0) {
            played = false;
            break;
        }
        p += n * frameBytes;
        left -= (unsigned long)n;
    }
    if (played)
        a.drain(pcm);
    a.close(pcm);
    return played;
}

void SystemSounds::bell(Bell)
{
    // Without a QApplication, as in a console program, the bell is silently skipped.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

void SystemSounds::playWave(const QByteArray& wav)
{
    playOnAlsaDevice(wav, "default");
}

SoundService& service()
{
    static SystemSounds real;
    return g_service ? *g_service : real;
}

void setService(SoundService* s)
{
    g_service = s;
}

void bell(Bell kind)
{
    service().bell(kind);
}

void click(int n)
{
    const QByteArray wav = clickWave(n);
    if (wav.isEmpty())
        service().bell(Bell::Normal);
    else
        service().playWave(wav);
}

}  // namespace sounds
