#pragma once
// Sound effects are WAV files. SDL reads them (every encoding it knows, with its
// own checks of the chunk sizes) and converts them to the output format.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Longest effect accepted, in output frames (five minutes). A tiny file with a
// very low sample rate would otherwise expand to gigabytes.
constexpr size_t kMaxEffectFrames = 5 * 60 * 44100;

// Decodes a whole WAV file held in memory into 44 100 Hz interleaved stereo
// signed 16-bit samples. False with `error` set when the bytes are not a WAV
// file SDL can read, or the sound is longer than kMaxEffectFrames.
bool DecodeWav(const uint8_t* data, size_t size, std::vector<int16_t>& stereo, std::string& error);
