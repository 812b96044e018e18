// SPDX-License-Identifier: GPL-3.0-or-later
// Small Standard MIDI Files built byte by byte, and a scratch directory for them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

using Bytes = std::vector<uint8_t>;

// Puts out the most significant byte first by shifting from the top down, so BigEndian(480, 2)
// gives 01 E0. Bits above the asked width are cut off silently.
inline Bytes BigEndian(uint32_t value, int bytes) {
  Bytes out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return out;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The length counts the data alone, without the id and the length field themselves.
inline Bytes Chunk(const std::string& id, const Bytes& data) {
  return Bytes(id.begin(), id.end()) + BigEndian(static_cast<uint32_t>(data.size()), 4) + data;
}

inline Bytes Header(uint16_t format, uint16_t tracks, uint16_t division) {
  return Chunk("MThd", BigEndian(format, 2) + BigEndian(tracks, 2) + BigEndian(division, 2));
}

inline const Bytes kEndOfTrack{0x00, 0xFF, 0x2F, 0x00};

// The track count in the header comes from the list's size. Chunk adds nothing to the track data,
// so a caller must bring its own kEndOfTrack.
inline Bytes Smf(uint16_t format, uint16_t division, const std::vector<Bytes>& tracks) {
  Bytes file = Header(format, static_cast<uint16_t>(tracks.size()), division);
  for (const Bytes& track : tracks) file = file + Chunk("MTrk", track);
  return file;
}

inline Bytes RiffWrapped(const Bytes& smf) {
  Bytes data = Chunk("data", smf);
  Bytes riff = Bytes{'R', 'M', 'I', 'D'} + data;
  // This size, low byte first, covers "RMID" and the data chunk: the file's own size plus 12.
  Bytes size{static_cast<uint8_t>(riff.size()), static_cast<uint8_t>(riff.size() >> 8),
             static_cast<uint8_t>(riff.size() >> 16), static_cast<uint8_t>(riff.size() >> 24)};
  return Bytes{'R', 'I', 'F', 'F'} + size + riff;
}

using test_support::ScratchDirectory;
