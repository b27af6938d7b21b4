#pragma once

#include <string_view>

// The result pictures of the results screen, in declaration order. The raw value of a case is
// the name of its picture in the asset catalogue.
enum class ResultsImage { booksStand, cry, pointer, record, sad, thumbsDown, thumbsUp, timer };

// "ResultBooksStand", "ResultCry", ...
std::string_view resultsImageName(ResultsImage image);

// Whether the border around the picture is tinted green (a good result) rather than red.
bool resultsImageIsGood(ResultsImage image);
