#pragma once

#include <cstddef>
#include <random>
#include <utility>
#include <vector>

// Shuffles `list` in place, every order equally likely: for each position from the first to the
// last but one, swap it with a position drawn from itself to the end. The draws come from the
// system's random source, unseeded, and are free of modulo bias.
template <class T> void uniformShuffle(std::vector<T>& list) {
    if (list.size() < 2)
        return;
    static std::random_device source;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        std::uniform_int_distribution<std::size_t> draw(i, list.size() - 1);
        std::size_t j = draw(source);
        if (j != i)
            std::swap(list[i], list[j]);
    }
}
