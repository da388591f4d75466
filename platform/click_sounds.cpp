/*
 * Builds four short clicks as WAV files in memory and takes WAV files apart for playing. Building
 * writes a 44-byte header and then the samples, little-endian whatever the machine; the finished
 * files are made once, on the first valid request, and handed out from then on. The reader walks
 * the chunks of a file and accepts only 16-bit PCM, so it reads what the builder writes.
 */
#include "click_sounds.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>

namespace sounds {

namespace {

constexpr int kChannels = 2;
constexpr int kRate = 44100;
constexpr int kBits = 16;
constexpr std::array<int, kClickSoundCount> kDataBytes = {4448, 17780, 28504, 39196};
constexpr std::array<double, kClickSoundCount> kToneHz = {2400, 1800, 1200, 900};

void putLe16(QByteArray& out, uint16_t v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void putLe32(QByteArray& out, uint32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

QByteArray buildClick(int n)
{
    const int dataBytes = kDataBytes[size_t(n)];
    // One frame is a sample for each channel, 2 * 16 / 8 = 4 bytes, so 4448 bytes are 1112 frames,
    // about 25 ms.
    const int frames = dataBytes / (kChannels * kBits / 8);
    QByteArray wav;
    wav.reserve(44 + dataBytes);
    wav.append("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8 is 36.
    putLe32(wav, uint32_t(36 + dataBytes));
    wav.append("WAVEfmt ", 8);
    putLe32(wav, 16);
    putLe16(wav, 1);  // PCM
    putLe16(wav, kChannels);
    putLe32(wav, kRate);
    putLe32(wav, kRate * kChannels * kBits / 8);
    putLe16(wav, kChannels * kBits / 8);
    putLe16(wav, kBits);
    wav.append("data", 4);
    putLe32(wav, uint32_t(dataBytes));

    // A decaying tone with a burst of noise in its first two milliseconds for the tick. The
    // noise comes from a fixed linear congruential sequence so the bytes never change.
    const double duration = double(frames) / kRate;
    // The tone has fallen to exp(-5), under 1 %, when the sound ends.
    const double decay = duration / 5;
    const int attack = kRate / 2000;   // 0.5 ms rise
    const int tick = kRate / 500;      // 2 ms of noise
    const int fade = kRate / 500;      // 2 ms to silence at the end
    uint32_t seed = 0x2545F491u + uint32_t(n);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        double s = std::sin(2 * M_PI * kToneHz[size_t(n)] * t) * std::exp(-t / decay);
        if (i < tick) {
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits of the seed become a value from -1 to just under 1; the noise starts
            // at 0.6 of it and thins out to nothing at the end of the tick.
            s += (double(seed >> 8) / double(1u << 24) * 2 - 1) * 0.6 * (1 - double(i) / tick);
        }
        if (i < attack)
            s *= double(i) / attack;
        if (i >= frames - fade)
            s *= double(frames - 1 - i) / fade;
        // Tone and noise together reach at most 1.6, and 1.6 * 0.45 is 0.72, so the clamp is only
        // a guard against overflowing int16_t.
        const auto sample = int16_t(std::lround(std::clamp(s * 0.45, -1.0, 1.0) * 32767));
        for (int c = 0; c < kChannels; ++c)
            putLe16(wav, uint16_t(sample));
    }
    return wav;
}

}  // namespace

QByteArray clickWave(int n)
{
    if (n < 0 || n >= kClickSoundCount)
        return {};
    static const std::array<QByteArray, kClickSoundCount> waves = {buildClick(0), buildClick(1), buildClick(2),
                                                                   buildClick(3)};
    return waves[size_t(n)];
}

bool readWave(const QByteArray& file, Wave& wave)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return false;
    bool haveFormat = false, haveData = false;
    Wave w;
    qsizetype pos = 12;
    while (pos + 8 <= file.size()) {
        const QByteArray id = file.mid(pos, 4);
        const uint32_t size = qFromLittleEndian<uint32_t>(file.constData() + pos + 4);
        const qsizetype body = pos + 8;
        // body is at most the file's size here, so the difference is not negative; a chunk that
        // claims more than is left rejects the file.
        if (size > uint32_t(file.size() - body))
            return false;
        if (id == "fmt " && size >= 16) {
            const char* f = file.constData() + body;
            if (qFromLittleEndian<uint16_t>(f) != 1)   // PCM only
                return false;
            w.channels = qFromLittleEndian<uint16_t>(f + 2);
            w.sampleRate = int(qFromLittleEndian<uint32_t>(f + 4));
            w.bitsPerSample = qFromLittleEndian<uint16_t>(f + 14);
            haveFormat = true;
        } else if (id == "data") {
            w.data = file.mid(body, size);
            haveData = true;
        }
        pos = body + size + (size & 1);   // chunks are padded to even sizes
    }
    if (!haveFormat || !haveData || w.channels < 1 || w.sampleRate < 1 || w.bitsPerSample != 16)
        return false;
    // The caller's wave is written only on success.
    wave = w;
    return true;
}

}  // namespace sounds
