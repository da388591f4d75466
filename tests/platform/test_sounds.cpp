/*
 * Checks the click sounds, which clickWave builds as WAVE files in memory and readWave takes apart
 * again, and the service that plays them. click and bell go to the object given to setService, so
 * a recording one can take the place of the sound device. Playing through ALSA is tried without
 * needing a sound card.
 */
#include <gtest/gtest.h>

#include "sounds.h"
#include "test_support.h"

#include <QtEndian>
#include <cstdlib>

using namespace sounds;

namespace {

int16_t sampleAt(const QByteArray& data, qsizetype frame, int channel)
{
    // A frame is four bytes, one 16-bit sample for each of two channels: frame 3, channel 1 starts
    // at byte 14.
    return qFromLittleEndian<int16_t>(data.constData() + frame * 4 + channel * 2);
}

}  // namespace

TEST(ClickSounds, FormatAndLengths)
{
    struct Case { int n; int dataBytes; int milliseconds; };
    for (const Case& c : {Case{0, 4448, 25}, Case{1, 17780, 100}, Case{2, 28504, 161}, Case{3, 39196, 222}}) {
        const QByteArray wav = clickWave(c.n);
        ASSERT_EQ(wav.size(), 44 + c.dataBytes) << c.n;
        Wave w;
        ASSERT_TRUE(readWave(wav, w)) << c.n;
        EXPECT_EQ(w.channels, 2);
        EXPECT_EQ(w.sampleRate, 44100);
        EXPECT_EQ(w.bitsPerSample, 16);
        EXPECT_EQ(w.data.size(), c.dataBytes);
        // Whole milliseconds, rounded down: 4448 bytes are 1112 frames, and 1112000 / 44100 gives
        // 25.
        EXPECT_EQ(w.data.size() / 4 * 1000 / 44100, c.milliseconds) << c.n;
        EXPECT_EQ(clickWave(c.n), wav) << "the same bytes every time";
    }
    for (int n : {-1, 4, 7})
        EXPECT_TRUE(clickWave(n).isEmpty()) << n;
}

TEST(ClickSounds, HeaderIsPlainPcm)
{
    // Sizes are little-endian: 60110000 is 4448 bytes of data, and 84110000 is 4484, the data plus
    // 36 bytes of header.
    EXPECT_EQ(clickWave(0).left(44),
              testsupport::hex("52494646 84110000 57415645 666D7420 10000000 0100 0200 44AC0000 10B10200"
                               "0400 1000 64617461 60110000"));
}

TEST(ClickSounds, SoundsAreAudibleAndEndOnSilence)
{
    for (int n = 0; n < kClickSoundCount; ++n) {
        Wave w;
        ASSERT_TRUE(readWave(clickWave(n), w));
        const qsizetype frames = w.data.size() / 4;
        int peak = 0;
        for (qsizetype i = 0; i < frames; ++i) {
            EXPECT_EQ(sampleAt(w.data, i, 0), sampleAt(w.data, i, 1));
            peak = std::max(peak, std::abs(int(sampleAt(w.data, i, 0))));
        }
        EXPECT_GT(peak, 8000) << n;
        EXPECT_EQ(sampleAt(w.data, 0, 0), 0) << n;
        EXPECT_EQ(sampleAt(w.data, frames - 1, 0), 0) << n;
    }
}

TEST(ClickSounds, ReadWaveRefusesOtherFiles)
{
    QByteArray eightBit = clickWave(0);
    // Byte 34 is the low byte of the bits per sample; byte 20, changed below, is that of the
    // format tag, which is 1 for PCM.
    eightBit[34] = 8;
    QByteArray compressed = clickWave(0);
    compressed[20] = 2;
    QByteArray truncated = clickWave(0).left(100);
    Wave w;
    for (const QByteArray& bad : {QByteArray(), QByteArray("RIFF"), eightBit, compressed, truncated})
        EXPECT_FALSE(readWave(bad, w));
}

TEST(SoundService, ClicksAndBellsGoThroughTheService)
{
    RecordingSounds rec;
    setService(&rec);
    click(2);
    // There is no click 7, so a normal bell is expected in its place.
    click(7);
    bell(Bell::Question);
    // rec is a local object, so the service must let go of it before the test ends.
    setService(nullptr);

    ASSERT_EQ(rec.events.size(), 3u);
    EXPECT_FALSE(rec.events[0].isBell);
    EXPECT_EQ(rec.events[0].wave, clickWave(2));
    EXPECT_TRUE(rec.events[1].isBell);
    EXPECT_EQ(rec.events[1].bell, Bell::Normal);
    EXPECT_EQ(rec.events[2].bell, Bell::Question);
}

TEST(SoundService, NoDeviceMeansSilence)
{
    EXPECT_FALSE(playOnAlsaDevice(clickWave(0), "vokt_no_such_device"));
    EXPECT_FALSE(playOnAlsaDevice(QByteArray("not a wave"), "default"));
    SystemSounds system;
    system.bell(Bell::Error);  // offscreen: no bell, no error
}

TEST(SoundService, PlaysToTheEnd)
{
    if (!alsaAvailable())
        GTEST_SKIP() << "libasound2 is not installed";
    // ALSA's null device takes the sound without a sound card.
    EXPECT_TRUE(playOnAlsaDevice(clickWave(3), "null"));
}
