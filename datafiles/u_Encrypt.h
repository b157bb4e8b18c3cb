// The scrambled data-file store: every data file is kept with each byte shifted by a keystream
// derived from the file's own name, and is read and written only through these operations.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/memory_stream.h"
#include "platform/string_list.h"

// The seed of every key of this installation; the data build and the game share it.
constexpr std::int32_t DataFileSeed = 0x2B7E1516;

enum : int { ScrambleForward = 0, ScrambleBack = 1 };

// 0 when base is 0; otherwise base minus the weighted byte sum of the ASCII-upper-cased name.
std::int32_t NameKey(std::string_view name, std::int32_t base);

// Transforms every byte of the buffer in place (direction 0 scrambles, 1 unscrambles) and leaves
// the position at 0; key 0 changes nothing. The program-wide random generator is not touched.
void ScrambleStream(TMemoryStream& buffer, int direction, std::int32_t key);

std::unique_ptr<TMemoryStream> LoadScrambledStream(std::string_view name, std::int32_t seed);
void LoadScrambledIntoStream(std::string_view name, std::int32_t seed, TMemoryStream& target);
void LoadScrambledList(std::string_view name, std::int32_t seed, TStringList& target);
void SaveScrambledList(std::string_view name, std::int32_t seed, const TStringList& source);

// Scrambles the buffer in place and writes it under the name (the data build, the pack tool).
void SaveScrambledStream(std::string_view name, std::int32_t seed, TMemoryStream& source);
