// The longest common subsequence of two key sequences, found in linear space.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

/// The pairs (index in `a`, index in `b`) of a longest common subsequence
/// of the two key sequences, in increasing order. When the sequences differ
/// in more than `maxDifferences` places, only their common start and end
/// are paired: the middle counts as changed whole.
std::vector<std::pair<std::uint32_t, std::uint32_t>> MatchSequences(const std::vector<std::uint64_t>& a,
                                                                    const std::vector<std::uint64_t>& b,
                                                                    std::uint32_t maxDifferences = 20000);
