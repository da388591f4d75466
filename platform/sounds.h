#pragma once
// Bells and click sounds, as one replaceable service.
//
// The real service rings bells through Qt (QApplication::beep: the desktop's bell; Qt has one
// bell, so the error, normal and question bells sound alike) and plays WAV sounds
// synchronously, returning when the sound has ended, on the ALSA "default" device (which the
// desktop's sound server takes over when there is one). ALSA's library (Debian's libasound2) is
// loaded when first needed, not linked: without it, without a sound device or with a device
// that refuses the sound, nothing plays and nothing is reported. Sound never fails a caller.
//
// Tests put a RecordingSounds in place with sounds::setService() and look at what was asked.

#include "click_sounds.h"

#include <QByteArray>
#include <vector>

namespace sounds {

enum class Bell { Error, Normal, Question };

class SoundService {
public:
    virtual ~SoundService() = default;
    virtual void bell(Bell kind) = 0;
    // Plays a WAV file to its end.
    virtual void playWave(const QByteArray& wav) = 0;
};

class SystemSounds : public SoundService {
public:
    void bell(Bell kind) override;
    void playWave(const QByteArray& wav) override;
};

class RecordingSounds : public SoundService {
public:
    struct Event {
        bool isBell = false;
        Bell bell = Bell::Normal;
        QByteArray wave;
    };
    void bell(Bell kind) override { events.push_back({true, kind, {}}); }
    void playWave(const QByteArray& wav) override { events.push_back({false, Bell::Normal, wav}); }
    std::vector<Event> events;
};

// The service in use (the system's unless replaced); setService(nullptr) restores it.
SoundService& service();
void setService(SoundService* s);

// Rings a bell through the service in use.
void bell(Bell kind);
// Plays click sound n (0 to 3) through the service in use; any other n rings the normal bell.
void click(int n);

// True when ALSA's library could be loaded.
bool alsaAvailable();

// Plays a 16-bit PCM WAV file on an ALSA device and waits for its end. False when nothing was
// played (no ALSA library, no such device, not a WAV file).
bool playOnAlsaDevice(const QByteArray& wav, const char* device);

}  // namespace sounds
