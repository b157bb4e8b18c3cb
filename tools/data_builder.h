// The data build: turns the source tree data/ into the scrambled data folder, rewriting only
// the files whose bytes changed and never touching what the player wrote.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/data_sources.h"

struct TDataBuildResult {
  std::vector<std::string> Written;    // data-file names whose stored bytes changed
  std::vector<std::string> Unchanged;  // already there with the same bytes, left untouched
  std::vector<std::string> Removed;    // produced by an earlier build, no longer produced
};

// Builds `datas` from `sources`. `record` lists the data files the build produced (the build
// rewrites it each time): a later build removes what it no longer produces and nothing else.
// A bad source raises EDataBuildError naming it before any data file is written. `generated`
// are further source trees of the same shape (minus the file list) that generators wrote, such
// as the drawn pictures and the synthesised sounds.
TDataBuildResult BuildDataFolder(const std::filesystem::path& sources,
                                 const std::filesystem::path& datas,
                                 const std::filesystem::path& record,
                                 const std::vector<std::filesystem::path>& generated = {});

// Whether the game writes the file for the player (settings, favourites, records, saved game).
bool IsPlayerFile(std::string_view name);
