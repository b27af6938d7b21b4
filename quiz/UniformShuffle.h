#pragma once

#include <cstddef>
#include <random>
#include <utility>
#include <vector>

// Puts `items` in a uniformly random order: for each position i from the first to the one before
// last, swap with a position drawn without bias from i to the end. The numbers come from the
// system's random source, unseeded, so every run differs.
template <class T> void uniformShuffle(std::vector<T>& items) {
    if (items.size() < 2) {
        return;
    }
    std::random_device source;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        // The standard distribution draws by rejection, so no position is favoured.
        std::uniform_int_distribution<std::size_t> draw(i, items.size() - 1);
        std::size_t j = draw(source);
        if (j != i) {
            std::swap(items[i], items[j]);
        }
    }
}
