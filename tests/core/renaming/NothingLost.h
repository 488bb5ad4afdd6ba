#pragma once

#include <cstdint>
#include <filesystem>

namespace quorvane {

class Patterns;

// Where the random plans run: folders are made under `parent`, on a file system that folds case
// or applies the Windows rules for names as said.
struct Medium {
    std::filesystem::path parent;
    bool foldsCase = false;
    bool windowsNames = false;
};

// Renames random plans on real folders and checks that nothing is lost, that the plan foretold
// every outcome and that an undo gives the folder back. With `patterns`, the replace also finds
// random regular expressions. QUORVANE_SEED=<seed> runs one case.
void CheckNothingLost(const Medium& medium, std::uint64_t casesByDefault,
                      const Patterns* patterns = nullptr);

} // namespace quorvane
