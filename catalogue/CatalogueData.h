#pragma once

#include "catalogue/Sign.h"

#include <cstddef>
#include <vector>

inline constexpr std::size_t catalogueSignCount = 186;

// Builds the built-in catalogue in one pass, in catalogue order, into a list reserved for its
// final size. AppData keeps the one copy that the app uses; benchmarks build fresh ones.
std::vector<Sign> buildCatalogue();
