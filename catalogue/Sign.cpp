#include "catalogue/Sign.h"

#include "catalogue/AppData.h"

Sign::Sign(std::string_view id, std::string_view name, std::initializer_list<Comment> comments,
           std::array<std::string_view, 3> options)
    : id(id)
    , name(name)
    , options(options)
    , topic(topicForSignId(id))
    , comments(comments) {
}
