#pragma once

#include "catalogue/Sign.h"
#include "catalogue/Topic.h"

#include <string_view>
#include <vector>

// The topic of a sign identifier, from its first number. A first number outside 1 to 8 is a
// fatal error; a first piece that is not a whole number stops the program without a message.
Topic topicForSignId(std::string_view signId);

// The built-in catalogue, built once on first use and read-only afterwards.
class AppData {
public:
    static const AppData& shared();

    const std::vector<Sign> signs; // 186 records in catalogue order

private:
    AppData();
};
