#pragma once

#include "catalogue/Comment.h"
#include "catalogue/Topic.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

// One catalogue record. Texts point into the program's constant data; only the comment list is
// built when the record is made.
struct Sign {
    Sign(std::string_view id, std::string_view name, std::initializer_list<Comment> comments,
         std::array<std::string_view, 3> options);

    std::string_view id;   // the number in the rules, also the name of the sign's picture
    std::string_view name; // the right answer
    std::array<std::string_view, 3> options; // the wrong answers, in stored order
    Topic topic;
    std::vector<Comment> comments;
};
