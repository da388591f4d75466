#pragma once
// The four click sounds, built in code as complete WAV files: PCM, 2 channels, 44100 samples per
// second, 16 bits, with 4448, 17780, 28504 and 39196 bytes of sound data (about 25, 101, 162
// and 222 ms). Each is a short tone that starts with a tick and dies away, lower and longer from
// sound 0 to sound 3, starting and ending on silence so it never pops. The same bytes every time.

#include <QByteArray>
#include <cstdint>

namespace sounds {

constexpr int kClickSoundCount = 4;

// Click sound n (0 to 3) as a WAV file; empty for any other n.
QByteArray clickWave(int n);

// The parts of a PCM WAV file that a player needs.
struct Wave {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    QByteArray data;   // the samples, interleaved, little-endian
};

// Reads a 16-bit PCM WAV file (RIFF "WAVE" with "fmt " and "data" chunks); false for anything
// else.
bool readWave(const QByteArray& file, Wave& wave);

}  // namespace sounds
