#include "quiz/ResultsImage.h"

std::string_view resultsImageName(ResultsImage image) {
    switch (image) {
    case ResultsImage::booksStand:
        return "ResultBooksStand";
    case ResultsImage::cry:
        return "ResultCry";
    case ResultsImage::pointer:
        return "ResultPointer";
    case ResultsImage::record:
        return "ResultRecord";
    case ResultsImage::sad:
        return "ResultSad";
    case ResultsImage::thumbsDown:
        return "ResultThumbsDown";
    case ResultsImage::thumbsUp:
        return "ResultThumbsUp";
    case ResultsImage::timer:
        return "ResultTimer";
    }
    return {};
}

bool resultsImageIsGood(ResultsImage image) {
    return image == ResultsImage::pointer || image == ResultsImage::record ||
           image == ResultsImage::thumbsUp;
}
