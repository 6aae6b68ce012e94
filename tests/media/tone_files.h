#pragma once
// Sound files made on the fly for the tests: sine tones as Ogg Vorbis or WAV.

#include <cstddef>
#include <cstdint>
#include <vector>

struct TToneSpec {
    int rate = 44100;
    int channels = 2;
    double frequency = 441.0;
    double seconds = 0.5;
    double amplitude = 0.5;  // of full scale
};

std::vector<uint8_t> EncodeOggTone(const TToneSpec& tone);
// A PCM WAV file of 16-bit samples (or 8-bit unsigned when bits = 8).
std::vector<uint8_t> EncodeWavTone(const TToneSpec& tone, int bits = 16);

// Root mean square of the samples (either channel, interleaved), in sample units.
double Rms(const int16_t* samples, size_t count);
