#pragma once

#include "core/state/RenameState.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quorvane {

// A list against the names a test gathered, entry by entry.
inline bool operator==(const TextList& list, const std::vector<std::u16string>& names)
{
    return list.size() == names.size() && std::equal(list.begin(), list.end(), names.begin());
}

// A companion list as plain texts, to compare with what a test expects.
inline EntryList Entries(const TextList& list)
{
    return list;
}

inline EntryList Paths(const PathList& list)
{
    EntryList paths;
    for (std::size_t i = 0; i < list.size(); ++i)
        paths.push_back(list[i]);
    return paths;
}

// The companions are parallel to the chosen list; while a shot's files share a name, the shot
// companions group the files as they are found afresh.
inline void ExpectParallel(const RenameState& state)
{
    ASSERT_EQ(state.OldPathList.size(), state.ChosenList.size());
    ASSERT_EQ(state.ExtensionList.size(), state.ChosenList.size());
    ASSERT_EQ(state.BaseList.size(), state.ChosenList.size());
    if (!KeepsShots(state)) {
        ASSERT_TRUE(state.ShotList.empty());
        return;
    }
    RenameState fresh = state;
    DeriveShots(fresh);
    ASSERT_EQ(state.ShotList, fresh.ShotList);
    ASSERT_EQ(state.SidecarInfixList, fresh.SidecarInfixList);
}

// The companions describe `names` (the chosen files), position by position.
inline void ExpectCompanionsOf(const RenameState& state, const EntryList& names)
{
    ASSERT_EQ(state.OldPathList.size(), names.size());
    ASSERT_EQ(state.ExtensionList.size(), names.size());
    ASSERT_EQ(state.BaseList.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(state.OldPathList[i], FullPath(state.FolderPath, names[i]));
        EXPECT_EQ(state.ExtensionList[i], ExtensionOf(names[i]));
        EXPECT_EQ(state.BaseList[i], BaseOf(names[i]));
    }
}

// After every operation that rebuilt them, the companions describe the chosen entries.
inline void ExpectFreshCompanions(const RenameState& state)
{
    ExpectCompanionsOf(state, state.ChosenList);
}

} // namespace quorvane
