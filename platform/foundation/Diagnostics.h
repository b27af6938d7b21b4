#pragma once

#include <string>
#include <string_view>

// Trouble the program carries on through is told on stderr, one line each, after one prefix: the
// name the application gives itself at start-up, or the program file's name until it does.
void setDiagnosticName(std::string name);
void reportProblem(std::string_view message);
