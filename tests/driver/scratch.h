// A scratch directory for the in-process driver tests.
#pragma once

#include <string>

// Writes bytes to a file of that name in the test's scratch directory and
// returns its path.
std::string scratchFile(const std::string& name, const std::string& bytes);
// The path of a file in the scratch directory (not created).
std::string scratchPath(const std::string& name);
// The whole content of a file, bytes as they are; empty when it is missing.
std::string fileBytes(const std::string& path);
