/*
 * Reads the whole file in binary mode; a file that cannot be opened gives an empty string.
 */
#include "support/FileText.h"

#include <fstream>
#include <sstream>

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
