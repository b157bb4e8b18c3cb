// Shared by the sound tests: generated WAV and Ogg-tagged files, and a fixture with a temporary
// data folder and the recording audio backend.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "game/game.h"
#include "platform/audio.h"
#include "platform/audio_recorder.h"
#include "platform/data_folder.h"
#include "platform/errors.h"
#include "sound/effects_music.h"
#include "sound/rule_hooks.h"
#include "sound/u_Q7Sound.h"
#include "tests/support/test_folder.h"

const std::vector<std::string> kSuffixes = {"Button", "Clack",  "Move",  "Reshuffl", "Clock",
                                            "Lost",   "Solved", "NewHi", "Speed",    "SSpeed",
                                            "TBack",  "Hint",   "Error"};

inline void PutLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 16-bit mono PCM WAV of 22050 Hz whose samples follow from the tag, so that every file differs.
inline std::vector<std::uint8_t> Wav(const std::string& tag, std::uint32_t frames = 2205) {
  std::vector<std::uint8_t> w = {'R', 'I', 'F', 'F'};
  PutLE(w, 36 + frames * 2, 4);
  for (char c : std::string("WAVEfmt ")) w.push_back(static_cast<std::uint8_t>(c));
  PutLE(w, 16, 4);
  PutLE(w, 1, 2);  // PCM
  PutLE(w, 1, 2);  // mono
  PutLE(w, 22050, 4);
  PutLE(w, 22050 * 2, 4);
  PutLE(w, 2, 2);
  PutLE(w, 16, 2);
  for (char c : std::string("data")) w.push_back(static_cast<std::uint8_t>(c));
  PutLE(w, frames * 2, 4);
  std::uint32_t state = 7;
  for (char c : tag) state = state * 31 + static_cast<std::uint8_t>(c);
  for (std::uint32_t i = 0; i < frames; ++i) PutLE(w, ((i * state) % 4000u) * 4u, 2);
  return w;
}

// The recorder takes a stream by its Ogg page tag only; what follows stands for the piece.
inline std::vector<std::uint8_t> OggLike(const std::string& tag) {
  const std::string bytes = std::string("OggS\0\2", 6) + tag;
  return {bytes.begin(), bytes.end()};
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = FreshTestFolder("tessaline-sound");
    SetDataFolder(Folder);
    auto recorder = std::make_unique<TAudioRecorder>();
    Rec = recorder.get();
    UseAudioBackend(std::move(recorder));
    ResetGameState();
  }
  void TearDown() override {
    ResetSoundState();
    UseAudioBackend(nullptr);
    ResetGameState();
    std::filesystem::remove_all(Folder);
  }

  static void WriteFile(const std::string& name, std::vector<std::uint8_t> bytes) {
    TMemoryStream s(std::move(bytes));
    SaveScrambledStream(name, DataFileSeed, s);
  }
  static std::vector<std::uint8_t> WriteEffect(const std::string& set, const std::string& suffix) {
    const std::vector<std::uint8_t> wav = Wav(set + suffix);
    WriteFile(EffectFileName(set, EffectSlot(suffix)), wav);
    return wav;
  }
  static void WriteDefaults() {
    for (const std::string& suffix : kSuffixes) WriteEffect("Default", suffix);
  }
  void StartWithEffects(const std::string& tileSet = "Plain", const std::string& board = "Plain") {
    WriteDefaults();
    StartSound();
    LoadEffectSet(tileSet, board);
  }
  static void LoadAutumn() {
    WriteFile("Music\\Autumn.ogg", OggLike("Autumn"));
    std::string name = "Autumn";
    LoadMusic(name);
  }
  void StartWithMusic() {
    StartSound();
    LoadAutumn();
  }
  void StartWithEffectsAndMusic() {
    StartWithEffects();
    LoadAutumn();
  }
  // The bytes the slot's sample was loaded from (empty when the slot holds none).
  std::vector<std::uint8_t> SlotBytes(int slot) const {
    const auto it = Rec->Samples.find(EffectSamples[static_cast<std::size_t>(slot)]);
    return it == Rec->Samples.end() ? std::vector<std::uint8_t>{} : it->second.Bytes;
  }
  bool Sounding(int slot) const {
    const auto s = Rec->SoundingSamples();
    return std::count(s.begin(), s.end(), EffectSamples[static_cast<std::size_t>(slot)]) > 0;
  }

  std::filesystem::path Folder;
  TAudioRecorder* Rec = nullptr;
};
