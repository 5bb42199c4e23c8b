#pragma once

#include <string>
#include <vector>

// Runs a program (its path, then its arguments, each passed as it stands) and returns what it
// wrote to its standard output; its error output is dropped.
std::string ProgramOutput(const std::vector<std::string>& command);
